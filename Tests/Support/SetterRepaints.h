// The setters of a widget's painter as a table of cases: each one, set to a new value, repaints the
// widget's whole area once; set again to the same value it repaints nothing, unless the painter
// redraws without comparing.
#pragma once

#include "Support/WidgetTree.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

namespace PellixTest
{

struct SSetterCase
{
	const char* name;
	// Sets the same value each time it runs.
	std::function<void()> set;
	bool repaintsAgain = false;
};

// area is the widget's rectangle as the host logs it, "(20,30,100,50)".
inline void ExpectRepaintsOnChange(CWidgetTree& tree, const std::string& area,
                                   std::initializer_list<SSetterCase> cases)
{
	for (const SSetterCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		c.set();
		EXPECT_EQ(tree.TakeInvalidations(), area);
		c.set();
		EXPECT_EQ(tree.TakeInvalidations(), c.repaintsAgain ? area : "");
	}
}

} // namespace PellixTest
