/*
 * Checks the value-to-text converters. CParamValueToText formats a float with one printf-style
 * conversion, can apply SI prefixes or significant digits, and puts the result into a template.
 * CEnumToText picks a label from a value, and CParamDataToText expands placeholders from an
 * attached CParamInfo. A table compares the text TextOf returns for each case. Further tests cover
 * which formats are accepted, independence from the locale, when setters fire the changed event,
 * and what a clone copies.
 */
#include "DataModel/Objects/ScopedListener.h"
#include "Support/ScopedLocale.h"

#include "Pellix/DataModel/Objects/CEnumToText.h"
#include "Pellix/DataModel/Objects/CParamDataToText.h"
#include "Pellix/DataModel/Objects/CParamInfo.h"
#include "Pellix/DataModel/Objects/CParamValueToText.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace
{

using namespace Pellix::DataModel::Objects;
using PellixTest::CEventRecorder;
using PellixTest::CScopedListener;

// Works like the info-based helper but takes the converter directly. The buffer handed back
// through the reference argument is released here with delete[].
std::string TextOf(const IParamValueToText& converter, float value)
{
	char* text = nullptr;
	converter.ToText(text, value);
	std::string result(text);
	delete[] text;
	return result;
}

TEST(ParamValueToText, FormatsValuesAsTheTableSays)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const float inf = std::numeric_limits<float>::infinity();
	const struct
	{
		const char* converter; // "value", "enum" (labels in format) or "default" (type in digits)
		// For "enum" this field holds the labels. In "a;;b;" the second and fourth labels are
		// empty, so 1 and 3 give "" and 4 is out of bounds.
		const char* format;
		// With si set, 1500 prints as "1.50k" and 2.5e6 as "2.50M". The values 999, 0.05, 0 and
		// -1500 keep no prefix.
		bool si;
		// This field plays three roles: significant digits for "value", the first labelled value
		// for "enum", and the type number for "default". With 3 significant digits, 123.456 gives
		// "123", while 0 leaves "%g" to print "123.456".
		int digits;
		// Each "{value}" is replaced, and "{{" gives "{". Unknown names, stray braces and unclosed
		// placeholders are copied as written, so "{a{value}" gives "{a2.0".
		const char* textTemplate;
		float value;
		const char* expected;
	} cases[] = {
	    // SI prefixes.
	    {"value", "%.2f", true, -1, "{value}", 1500.0f, "1.50k"},
	    {"value", "%.2f", true, -1, "{value}", 999.0f, "999.00"},
	    {"value", "%.2f", true, -1, "{value}", 0.0005f, "0.50m"},
	    {"value", "%.2f", true, -1, "{value}", 0.05f, "0.05"},
	    {"value", "%.2f", true, -1, "{value}", -1500.0f, "-1500.00"},
	    {"value", "%.2f", true, -1, "{value}", 2.5e6f, "2.50M"},
	    {"value", "%.1f", true, -1, "{value}", 3e-6f, "0.0m"},
	    {"value", "%.1f", true, -1, "{value}", 3e-7f, "0.3\xC2\xB5"},
	    {"value", "%.1f", true, -1, "{value}", 4e-10f, "0.4p"},
	    {"value", "%.2f", true, -1, "{value}", 0.0f, "0.00"},
	    {"value", "%.2f", true, -1, "{value}", inf, "inf"},
	    // Significant digits.
	    {"value", "%g", false, 3, "{value}", 123.456f, "123"},
	    {"value", "%g", false, 3, "{value}", 0.1234f, "0.123"},
	    {"value", "%g", false, 3, "{value}", 0.001234f, "0.0012"},
	    {"value", "%g", false, 2, "{value}", 0.0123f, "0.01"},
	    {"value", "%g", false, 3, "{value}", -0.5f, "-0.5"},
	    {"value", "%g", false, 3, "{value}", 0.0f, "0"},
	    {"value", "%g", false, 3, "{value}", nan, "nan"},
	    {"value", "%g", false, 3, "{value}", inf, "inf"},
	    {"value", "%g", false, 0, "{value}", 123.456f, "123.456"},
	    // Templates.
	    {"value", "%.1f", false, -1, "{value}", 2.0f, "2.0"},
	    {"value", "%.1f", false, -1, "Gain {{dB}", 2.0f, "Gain {dB}"},
	    {"value", "%.1f", false, -1, "{value} {foo} Hz}", 2.0f, "2.0 {foo} Hz}"},
	    {"value", "%.1f", false, -1, "a {value", 2.0f, "a {value"},
	    {"value", "%.1f", false, -1, "{a{value}", 2.0f, "{a2.0"},
	    {"value", "%.1f", false, -1, "{value}{value}", 2.0f, "2.02.0"},
	    {"value", "%.1f", false, -1, "", 2.0f, ""},
	    {"value", "%.1f", false, -1, "{{", 2.0f, "{"},
	    {"value", "%.1f", false, -1, "{", 2.0f, "{"},
	    // Enumerations, "Off;On" from 0.
	    {"enum", "Off;On", false, 0, nullptr, 0.0f, "Off"},
	    {"enum", "Off;On", false, 0, nullptr, 1.4f, "On"},
	    {"enum", "Off;On", false, 0, nullptr, 1.5f, "Out Of Bounds"},
	    {"enum", "Off;On", false, 0, nullptr, -0.4f, "Off"},
	    {"enum", "Off;On", false, 0, nullptr, -1.0f, "Off"},
	    {"enum", "Off;On", false, 0, nullptr, -1.5f, "Out Of Bounds"},
	    {"enum", "Off;On", false, 0, nullptr, nan, "Out Of Bounds"},
	    {"enum", "Off;On", false, 0, nullptr, 3e38f, "Out Of Bounds"},
	    {"enum", "Off;On", false, 0, nullptr, -inf, "Out Of Bounds"},
	    {"enum", "Low;Mid;High", false, 5, nullptr, 6.0f, "Mid"},
	    {"enum", "Low;Mid;High", false, 5, nullptr, 4.0f, "Out Of Bounds"},
	    {"enum", "a;;b;", false, 0, nullptr, 1.0f, ""},
	    {"enum", "a;;b;", false, 0, nullptr, 3.0f, ""},
	    {"enum", "a;;b;", false, 0, nullptr, 4.0f, "Out Of Bounds"},
	    {"enum", "", false, 0, nullptr, 0.0f, "Out Of Bounds"},
	    // The default converters of a parameter info, by type.
	    {"default", nullptr, false, 0, nullptr, 2.6f, "3"},
	    {"default", nullptr, false, 1, nullptr, 2.6f, "3"},
	    {"default", nullptr, false, 2, nullptr, 2.6f, "2.60"},
	    {"default", nullptr, false, 3, nullptr, 2.6f, "3"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(std::string(c.converter) + " " + (c.format ? c.format : "") + " " +
		             (c.textTemplate ? c.textTemplate : "") + " " + std::to_string(c.value));
		std::unique_ptr<IParamValueToText> converter;
		if (std::string(c.converter) == "enum")
			converter.reset(new CEnumToText(c.format, c.digits));
		else if (std::string(c.converter) == "default")
			converter.reset(CParamInfo(c.digits).GetValueToText()->Clone());
		else
		{
			auto* valueToText = new CParamValueToText(c.format, c.si, c.textTemplate);
			// Rows with -1 keep the construction setting, since the setter test shows that -1 is
			// what a new converter already holds.
			valueToText->SetSignificantDigits(c.digits);
			converter.reset(valueToText);
		}
		EXPECT_EQ(TextOf(*converter, c.value), c.expected);
	}
}

TEST(ParamValueToText, PrintsADecimalPointWhateverTheThreadLocale)
{
	// The thread locale uses a decimal comma for this scope, yet the expected "1.50k" shows that
	// the converter still prints a point.
	PellixTest::CScopedThreadLocale german("de_DE.UTF-8");
	CParamValueToText converter("%.2f", true, "{value}");
	EXPECT_EQ(TextOf(converter, 1500.0f), "1.50k");
}

TEST(ParamValueToText, AcceptsOnlyFormatsWithExactlyOneBoundedFloatingConversion)
{
	// A format is accepted only if it has one floating conversion with flags and a width or
	// precision below 100, and "%%" literals are allowed. It is rejected if it is null, has no
	// conversion, or has an integer, string or "%n" conversion. Two conversions, "*", length
	// modifiers, a value of 100, a trailing lone "%" and the positional form are also refused.
	const struct
	{
		const char* format;
		bool accepted;
	} cases[] = {
	    {"%.2f", true},       {"%f", true},      {"%-+ #010.3e", true}, {"%G", true},    {"%a dB", true},
	    {"100%% %.1f", true}, {"%99.99f", true}, {"x%F", true},         {"%g%%", true},  {nullptr, false},
	    {"", false},          {"abc", false},    {"%%", false},         {"%d", false},   {"%s", false},
	    {"%n", false},        {"%f %f", false},  {"%*f", false},        {"%.*f", false}, {"%lf", false},
	    {"%Lf", false},       {"%100f", false},  {"%.100f", false},     {"%f%", false},  {"%", false},
	    {"%1$f", false},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.format ? c.format : "null");
		EXPECT_EQ(CParamValueToText::IsValidFormat(c.format), c.accepted);
		CParamValueToText converter("%.1f");
		// A rejected format makes SetFormat return false and keep the previous "%.1f".
		EXPECT_EQ(converter.SetFormat(c.format), c.accepted);
		EXPECT_STREQ(converter.GetFormat(), c.accepted ? c.format : "%.1f");
	}

	// A format rejected at construction falls back to "%.2f".
	CParamValueToText refused("%s", false, "{value}");
	EXPECT_STREQ(refused.GetFormat(), "%.2f");
	EXPECT_EQ(TextOf(refused, 1.0f), "1.00");
}

TEST(ParamValueToText, SettersNotifyOnlyOnARealChange)
{
	CParamValueToText converter("%.2f", false, "{value}");
	CEventRecorder recorder;
	CScopedListener changed(converter.GetChangedEvent(), recorder, "C");

	converter.SetFormat("%.2f");
	// The rejected "%d" leaves the format as it was, so no event fires.
	converter.SetFormat("%d");
	converter.SetTemplate("{value}");
	converter.SetUseSIPrefix(false);
	converter.SetSignificantDigits(-1);
	EXPECT_EQ(recorder.TakeLog(), "");

	converter.SetFormat("%.3f");
	converter.SetTemplate("{value} Hz");
	converter.SetUseSIPrefix(true);
	converter.SetSignificantDigits(2);
	EXPECT_EQ(recorder.TakeLog(), "C, C, C, C");
	// With SI and 2 significant digits, 1234 becomes 1.2, printed by "%.3f" as "1.200". The "k"
	// prefix and the template's " Hz" then follow.
	EXPECT_EQ(TextOf(converter, 1234.0f), "1.200k Hz");
}

TEST(ParamValueToText, ClonesKeepEverySettingButNotTheListeners)
{
	CParamValueToText converter("%.1f", true, "<{value}>");
	converter.SetSignificantDigits(2);
	CEventRecorder recorder;
	CScopedListener changed(converter.GetChangedEvent(), recorder, "C");

	std::unique_ptr<IParamValueToText> clone(converter.Clone());
	EXPECT_EQ(TextOf(*clone, 1234.0f), "<1.2k>");
	dynamic_cast<CParamValueToText&>(*clone).SetFormat("%.3f");
	// Changing the clone fires nothing on the original, so listeners are not copied. The output
	// "<1.2k>" shows that the format, SI, template and digits are all copied.
	EXPECT_EQ(recorder.GetLog(), "");
}

TEST(ParamDataToText, ExpandsTheDescriptionOfItsParameter)
{
	CParamInfo info(kParamTypeInteger, "Mode", "dB", "Note", new CEnumToText("Off;On"), 0.0f, 1.0f, 1.0f);
	CParamDataToText converter(
	    "%.1f", false, "{name}: {text_value} ({value}{unit}) [{min}..{max}, {default}] {comment} {other}");
	CEventRecorder recorder;
	CScopedListener changed(converter.GetChangedEvent(), recorder, "C");

	// Before any info is attached, the texts are empty and the numbers are 0. "{text_value}" shows
	// "1.00", and the unknown "{other}" is kept as written.
	EXPECT_EQ(TextOf(converter, 1.0f), ": 1.00 (1.0) [0.0..0.0, 0.0]  {other}");
	converter.SetParamInfo(info);
	EXPECT_EQ(recorder.GetLog(), "C");
	// "{text_value}" uses the info's enum converter and gives "On". "{value}" uses this
	// converter's own "%.1f", and the unit follows it without a space.
	EXPECT_EQ(TextOf(converter, 1.0f), "Mode: On (1.0dB) [0.0..1.0, 1.0] Note {other}");

	// A clone starts with a default description until its owner sets one.
	std::unique_ptr<IParamValueToText> clone(converter.Clone());
	EXPECT_EQ(TextOf(*clone, 0.0f), ": 0.00 (0.0) [0.0..0.0, 0.0]  {other}");

	// By default it shows the parameter's own text followed by its unit.
	CParamDataToText plain;
	plain.SetParamInfo(info);
	// Here the info's converter gives "Off" for 0, followed by the unit.
	EXPECT_EQ(TextOf(plain, 0.0f), "Off dB");
}

} // namespace
