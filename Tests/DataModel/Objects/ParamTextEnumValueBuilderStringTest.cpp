/*
 * Checks CParamTextEnumValueBuilderString, which turns a semicolon-separated text into labels for
 * a target CParamInfo. Setting the text installs on the target a converter that the builder only
 * lends. That converter labels integer values counting up from the target's minimum. The target's
 * changed event fires before the builder's own value event.
 */
#include "DataModel/Objects/ScopedListener.h"

#include "Pellix/DataModel/Objects/CParamInfo.h"
#include "Pellix/DataModel/Objects/CParamTextEnumValueBuilderString.h"
#include "Pellix/DataModel/Objects/CParamValueToText.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace
{

using namespace Pellix::DataModel::Objects;
using PellixTest::CEventRecorder;
using PellixTest::CScopedListener;

std::string TextOf(const IConstParamInfo& info, float value)
{
	char* text = nullptr;
	info.GetValueToText()->ToText(text, value);
	std::string result(text);
	delete[] text;
	return result;
}

TEST(ParamTextEnumValueBuilderString, GivesItsTextAsLabelsFromTheTargetsMinimum)
{
	CParamInfo target(kParamTypeInteger, "Mode", nullptr, nullptr, nullptr, 1.0f, 3.0f, 1.0f);
	{
		CParamTextEnumValueBuilderString labels(target);
		CEventRecorder recorder;
		CScopedListener infoChanged(target.GetChangedEvent(), recorder, "I");
		CScopedListener valueChanged(labels.GetValueChangedEvent(), recorder, "V");

		labels.SetValue("Low;Mid;High");
		// The order "I, V" shows that the target is notified before listeners of the builder's
		// value.
		EXPECT_EQ(recorder.TakeLog(), "I, V");
		EXPECT_EQ(TextOf(target, 1.0f), "Low");
		EXPECT_EQ(TextOf(target, 3.0f), "High");
		// Labels are counted from the minimum of 1, so 1 gives "Low" and 3 gives "High". The value
		// 0 lies below the first label.
		EXPECT_EQ(TextOf(target, 0.0f), "Out Of Bounds");

		labels.SetValue("Low;Mid;High");
		// Setting the same text again changes nothing and fires neither event.
		EXPECT_EQ(recorder.TakeLog(), "");

		// A minimum that names no integer makes every value out of bounds instead of undefined.
		target.SetMin(NAN);
		target.SetMin(3e38f);
		labels.SetValue("A;B");
		EXPECT_EQ(TextOf(target, 3e38f), "Out Of Bounds");
		EXPECT_EQ(TextOf(target, 0.0f), "Out Of Bounds");

		// The builder lends its converter: the target needs its own before the builder goes.
		target.SetValueToText(new CParamValueToText("%.0f"), true);
	}
	// Once the builder's scope has ended, the target renders through its own "%.0f" converter, so
	// 2 prints as "2".
	EXPECT_EQ(TextOf(target, 2.0f), "2");
}

} // namespace
