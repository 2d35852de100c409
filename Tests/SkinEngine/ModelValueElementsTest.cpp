/*
 * Tests the skin model factory's readers for value attributes: parameter definitions, value
 * formats, model refresh periods, and mux functions for parameters and curves. Most tests call one
 * factory method directly with hand-built attributes. Value formats go through the fixture's
 * parser with a custom begin handler instead. Each case compares the result and the warnings
 * returned by Problems(). Table loops call m_Model.Clear() between cases.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "Pellix/DataModel/Objects/CCaptureCurve.h"
#include "Pellix/Math/TFunctionsOperation.h"
#include "SkinEngine/SkinModelFactoryFixture.h"
#include "SkinEngine/SkinModelFakes.h"

using namespace Pellix;
using DataModel::Objects::CParamInfo;

namespace
{
// Sets the literal name/value pairs in order through SetValue. An empty list gives an empty set,
// which the first parameter-definition case relies on.
Containers::CNamedAttributes Attributes(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
	Containers::CNamedAttributes attributes;
	for (const auto& pair : pairs)
		attributes.SetValue(pair.first, pair.second);
	return attributes;
}

// Puts every field of a parameter info on one line, so a case checks the whole definition with a
// single string. A null unit, name or comment prints as '', so an unset field and an empty one
// look the same.
std::string Describe(const DataModel::Objects::IConstParamInfo& info)
{
	char text[200];
	// snprintf cuts the text to fit the 200-byte buffer, so longer names or comments are truncated
	// before the comparison.
	std::snprintf(text, sizeof text, "type %d, %g..%g, default %g, unit '%s', name '%s', comment '%s'",
	              info.GetType(), info.GetMin(), info.GetMax(), info.GetDefault(),
	              info.GetUnit() ? info.GetUnit() : "", info.GetName() ? info.GetName() : "",
	              info.GetComment() ? info.GetComment() : "");
	return text;
}

// Wraps a lambda as a parser begin command, so a test can run one factory method on an element's
// attributes. The lambda's bool goes back to the parser unchanged.
class CBeginFunction : public SkinEngine::CSkinParser::TBeginCommand
{
public:
	explicit CBeginFunction(std::function<bool(const Containers::IConstNamedAttributes&)> function)
	    : m_Function(std::move(function))
	{
	}
	bool Execute(const Containers::IConstNamedAttributes& attributes) override
	{
		return m_Function(attributes);
	}

private:
	std::function<bool(const Containers::IConstNamedAttributes&)> m_Function;
};
} // namespace

class ModelValueElements : public PellixTest::SkinModelFactoryFixture
{
};

// Worked cases: no attributes gives type 2 with range 0..0. "boolean" gives type 0 with max 1, but
// an explicit max 10 is kept. "Boolean" is not matched, so it reads as type 2, and its default 9
// outside -3..3 is kept without a warning. With prefix "x_" only prefixed names count, so the bare
// min 7 is ignored. An enumeration of three values starting at 1 gets max 1+3-1 = 3. A conflicting
// max 5 only warns. Without values the enumeration keeps max 7. enum_values on an integer are
// ignored.
TEST_F(ModelValueElements, ParameterDefinitionsReadTypeRangeAndEnumerations)
{
	const struct
	{
		Containers::CNamedAttributes attributes;
		const char* prefix;
		const char* described;
		const char* problems;
	} cases[] = {
	    {Attributes({}), nullptr, "type 2, 0..0, default 0, unit '', name '', comment ''", ""},
	    {Attributes({{"type", "boolean"}}), nullptr, "type 0, 0..1, default 0, unit '', name '', comment ''",
	     ""},
	    {Attributes({{"type", "boolean"}, {"max", "10"}}), nullptr,
	     "type 0, 0..10, default 0, unit '', name '', comment ''", ""},
	    {Attributes({{"type", "Boolean"}, {"min", "-3"}, {"max", "3"}, {"default", "9"}, {"unit", "dB"}}),
	     nullptr, "type 2, -3..3, default 9, unit 'dB', name '', comment ''", ""},
	    {Attributes({{"x_type", "integer"},
	                 {"x_min", "1"},
	                 {"x_max", "4"},
	                 {"x_name", "Band"},
	                 {"x_comment", "c"},
	                 {"min", "7"}}),
	     "x_", "type 1, 1..4, default 0, unit '', name 'Band', comment 'c'", ""},
	    {Attributes({{"id", "e"}, {"type", "enumeration"}, {"min", "1"}, {"enum_values", "a;b;c"}}), nullptr,
	     "type 1, 1..3, default 0, unit '', name '', comment ''", ""},
	    {Attributes(
	         {{"id", "e"}, {"type", "enumeration"}, {"min", "1"}, {"max", "5"}, {"enum_values", "a;b;c"}}),
	     nullptr, "type 1, 1..3, default 0, unit '', name '', comment ''",
	     "W the number of values in the enumeration list is different from specified min/max range"},
	    {Attributes({{"id", "e"}, {"type", "enumeration"}, {"max", "7"}}), nullptr,
	     "type 1, 0..7, default 0, unit '', name '', comment ''", ""},
	    {Attributes({{"id", "e"}, {"type", "integer"}, {"max", "9"}, {"enum_values", "a;b"}}), nullptr,
	     "type 1, 0..9, default 0, unit '', name '', comment ''", ""},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.described);
		CParamInfo info;
		// The read succeeds in every case, including the one that logs a warning.
		EXPECT_TRUE(m_Factory.ReadParamDefinition(info, c.attributes, c.prefix));
		EXPECT_EQ(Describe(info), c.described);
		EXPECT_EQ(Problems(), c.problems);
		m_Model.Clear();
	}
}

// An enumeration publishes its labels as a string object "<id>.enum_values" with display name
// "Enum Values". Writing that string replaces the labels the parameter shows. For a curve, the
// prefix is appended to the id, giving "eqx_.enum_values".
TEST_F(ModelValueElements, AnEnumerationPublishesItsLabelsAsAStringThatChangesThem)
{
	EXPECT_TRUE(
	    Parse("<PARAM id=\"mode\" type=\"enumeration\" enum_values=\"Low;Mid;High\" persistent=\"true\"/>"
	          "<CURVE id=\"eq\" x_type=\"enumeration\" x_enum_values=\"A;B\" exposed=\"true\"/>",
	          true));
	DataModel::ICaptureString* labels = Find<DataModel::ICaptureString>("mode.enum_values");
	ASSERT_NE(labels, nullptr);
	EXPECT_STREQ(labels->GetValue(), "Low;Mid;High");
	EXPECT_STREQ(labels->GetInfo().GetName(), "Enum Values");
	const DataModel::ICaptureParam* mode = Find<DataModel::ICaptureParam>("mode");
	// Values index the labels from 0, so 2 is the third label.
	EXPECT_EQ(PellixTest::ValueText(mode->GetInfo(), 2.0f), "High");
	labels->SetValue("One;Two;Three");
	EXPECT_EQ(PellixTest::ValueText(mode->GetInfo(), 1.0f), "Two");
	EXPECT_NE(Find<DataModel::ICaptureString>("eqx_.enum_values"), nullptr);
	// Discards whatever the parse logged; this test checks objects, not messages.
	m_Log.Clear();
}

// Shown results: flags, a width and a precision are accepted with no conversion letter, and "f" is
// appended. For example ".1" becomes "%.1f" and "# 12" becomes "%# 12f". Width 123, precision 100,
// letters, '%', '*', a second dot and empty text are refused. A refused format keeps "%.3f" and
// logs a warning naming the text. The template, the SI prefix flag and significant digits -1 are
// set in every case.
TEST_F(ModelValueElements, ValueFormatsAcceptOnlyANumberFormatWithoutConversion)
{
	const struct
	{
		const char* format;
		const char* result;
	} cases[] = {
	    {".1", "%.1f"},    {"5.1", "%5.1f"}, {"+08.3", "%+08.3f"}, {"-.2", "%-.2f"},   {"# 12", "%# 12f"},
	    {"7", "%7f"},      {"x", nullptr},   {"1x", nullptr},      {"", nullptr},      {"123", nullptr},
	    {".100", nullptr}, {"%n", nullptr},  {".2f%s", nullptr},   {"1.2.3", nullptr}, {"*", nullptr},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.format);
		// Starting each case with "%.3f" and 3 significant digits lets the expectations show that
		// both are replaced.
		DataModel::Objects::CParamValueToText converter("%.3f");
		converter.SetSignificantDigits(3);
		// Clears the handlers of earlier cases so that only this case's lambda, which holds this
		// case's converter by reference, handles PARAM.
		m_Parser.ResetElementHandlers();
		m_Parser.RegisterElementBeginHandler(
		    "PARAM", new CBeginFunction([&](const Containers::IConstNamedAttributes& a)
		                                { return m_Factory.ReadValueFormat(converter, a); }));
		std::string element = "<PARAM value_format=\"";
		element += c.format;
		element += "\" content=\"{value} dB\"/>";
		EXPECT_TRUE(m_Parser.Parse(Write("format.xml", element).c_str()));
		EXPECT_STREQ(converter.GetFormat(), c.result ? c.result : "%.3f");
		EXPECT_STREQ(converter.GetTemplate(), "{value} dB");
		EXPECT_FALSE(converter.GetUseSIPrefix());
		EXPECT_EQ(converter.GetSignificantDigits(), -1);
		EXPECT_EQ(Problems(), c.result ? ""
		                               : "W PARAM, '" + std::string(c.format) +
		                                     "' : Invalid value format. Using default.");
	}
}

// BeginModel gives refresh_time_ms to every timer proxy already in the model.
// "<name>_refresh_time" sets one proxy and wins over the model value. When neither is set, or the
// value is zero or negative, the period is 50. For example "0" and "-3" leave both at 50.
TEST_F(ModelValueElements, TheModelElementSetsRefreshPeriodsOfTheObjectsAlreadyThere)
{
	const struct
	{
		const char* model;
		const char* own;
		int first;
		int second;
	} cases[] = {
	    {"100", "20", 20, 100},     {nullptr, "20", 20, 50}, {"100", nullptr, 100, 100},
	    {nullptr, nullptr, 50, 50}, {"0", "-3", 50, 50},     {"-1", "0", 50, 50},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(std::string(c.model ? c.model : "-") + " " + (c.own ? c.own : "-"));
		PellixTest::CFakeParamTimerProxy* first = new PellixTest::CFakeParamTimerProxy();
		PellixTest::CFakeParamTimerProxy* second = new PellixTest::CFakeParamTimerProxy();
		// The proxies are added before BeginModel, which is what lets the element reach existing
		// objects.
		m_Model.AddParamTimerProxy("dsp.output0", first, 1, 1);
		m_Model.AddParamTimerProxy("dsp.output1", second, 1, 1);
		Containers::CNamedAttributes attributes = Attributes({{"id", "main"}});
		if (c.model)
			attributes.SetValue("refresh_time_ms", c.model);
		if (c.own)
			attributes.SetValue("dsp.output0_refresh_time", c.own);
		EXPECT_TRUE(m_Factory.BeginModel(attributes));
		EXPECT_EQ(first->GetRefreshTime(), c.first);
		EXPECT_EQ(second->GetRefreshTime(), c.second);
		EXPECT_STREQ(m_Model.GetName(), "main");
		m_Model.Clear();
	}
}

// Names match exactly and case-sensitively. "MAX", an empty value and a missing attribute all fall
// back to mean.
TEST_F(ModelValueElements, MuxFunctionsAreNamedByExactWordsAndAverageOtherwise)
{
	using namespace DataModel::Objects;
	const struct
	{
		const char* name;
		MuxFunction function;
	} cases[] = {
	    {"max", MuxFunctionMax},         {"min", MuxFunctionMin},
	    {"mean", MuxFunctionMean},       {"-max", MuxFunctionNegatedMax},
	    {"-min", MuxFunctionNegatedMin}, {"-mean", MuxFunctionNegatedMean},
	    {"<", MuxFunctionLess},          {"<=", MuxFunctionLessOrEqual},
	    {">", MuxFunctionGreater},       {">=", MuxFunctionGreaterOrEqual},
	    {"=", MuxFunctionEqual},         {"MAX", MuxFunctionMean},
	    {"", MuxFunctionMean},           {nullptr, MuxFunctionMean},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name ? c.name : "absent");
		Containers::CNamedAttributes attributes;
		if (c.name)
			attributes.SetValue("mux_function", c.name);
		EXPECT_EQ(m_Factory.ReadParamMuxFunction(attributes), c.function);
	}
}

// Only the four operator signs give a new aggregate, and it holds no functions yet. Anything else
// gives nullptr, including "mean", which names a parameter mux function. The unique_ptr takes
// ownership of the result.
TEST_F(ModelValueElements, CurveMuxFunctionsAreNewEmptyOperationsNamedByExactSigns)
{
	const struct
	{
		const char* name;
		const char* classId;
	} cases[] = {
	    {"+", Math::CFunctionsSum::GetStaticClassID()},
	    {"-", Math::CFunctionsDifference::GetStaticClassID()},
	    {"/", Math::CFunctionsDivision::GetStaticClassID()},
	    {"*", Math::CFunctionsProduct::GetStaticClassID()},
	    {"mean", nullptr},
	    {"", nullptr},
	    {nullptr, nullptr},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name ? c.name : "absent");
		Containers::CNamedAttributes attributes;
		if (c.name)
			attributes.SetValue("mux_function", c.name);
		std::unique_ptr<Math::TNFunctionsAggregate<Math::IFunction>> operation(
		    m_Factory.ReadCurveMuxFunction(attributes));
		if (c.classId == nullptr)
		{
			EXPECT_EQ(operation, nullptr);
			continue;
		}
		ASSERT_NE(operation, nullptr);
		EXPECT_STREQ(operation->GetClassID(), c.classId);
		EXPECT_EQ(operation->GetCount(), 0);
	}
}
