// The widget tree of Support/WidgetTree.h as a test fixture, which also checks that no cursor and no
// stand-in object (images, bitmaps, masks) made during a test is left alive at its end.
#pragma once

#include "StandIn/CoreFoundation/CFObject.h"

#include "Support/WidgetTree.h"

#include <gtest/gtest.h>

namespace PellixTest
{

class CWidgetTest : public ::testing::Test
{
protected:
	void TearDown() override
	{
		tree.DestroyRoot();
		EXPECT_EQ(0, CFakePlatformServices::GetLiveCursors()) << "cursors left alive";
		EXPECT_EQ(m_LiveObjects, StandIn::CoreFoundation::GetLiveObjectCount())
		    << "stand-in objects left alive";
	}

private:
	// Counted before the tree, whose widgets hold cursors.
	long m_LiveObjects = StandIn::CoreFoundation::GetLiveObjectCount();

protected:
	CWidgetTree tree;
};

} // namespace PellixTest
