/*
 * Checks, case by case, how two attribute readers turn a named attribute's text into a value.
 * ReadParamTypeAttribute gives 0 only for "boolean" and 1 for "integer" or "enumeration". It gives
 * 2 for anything else, including a wrong case, an empty text or an absent attribute.
 * ReadResponseCurveAttribute maps each exact curve keyword to its EParamValueCurve and falls back
 * to linear for everything else.
 */
#include "Pellix/SkinEngine/AttributeReaders.h"

#include "Pellix/Containers/CNamedAttributes.h"

#include <gtest/gtest.h>

using namespace Pellix;
using namespace Pellix::SkinEngine;
using namespace Pellix::DataModel::Objects;

TEST(AttributeReaders, ParamTypeWordsAreExactAndEverythingElseIsReal)
{
	// A null m_Value means the attribute is never set, so the reader sees it missing, which
	// differs from the empty-text case.
	const struct
	{
		const char* m_Value;
		int m_Type;
	} cases[] = {{nullptr, 2},       {"boolean", 0}, {"Boolean", 2}, {"integer", 1},
	             {"enumeration", 1}, {"real", 2},    {"", 2},        {"trigger", 2}};
	for (const auto& c : cases)
	{
		// SCOPED_TRACE tags any failure with the case's text, or "(absent)" when no attribute is
		// set.
		SCOPED_TRACE(c.m_Value ? c.m_Value : "(absent)");
		Containers::CNamedAttributes attributes;
		if (c.m_Value)
			attributes.SetValue("type", c.m_Value);
		EXPECT_EQ(c.m_Type, ReadParamTypeAttribute(attributes, "type"));
	}
}

TEST(AttributeReaders, ResponseCurveKeywordsAreExactAndEverythingElseIsLinear)
{
	const struct
	{
		const char* m_Value;
		EParamValueCurve m_Kind;
	} cases[] = {{"exp", kParamValueCurveExp},       {"log", kParamValueCurveLog},
	             {"exp1", kParamValueCurveExp1},     {"log1", kParamValueCurveLog1},
	             {"exp2", kParamValueCurveExp2},     {"log2", kParamValueCurveLog2},
	             {"exp3", kParamValueCurveExp3},     {"log3", kParamValueCurveLog3},
	             {"square", kParamValueCurveSquare}, {"square_root", kParamValueCurveSquareRoot},
	             {"Square", kParamValueCurveLinear}, {"", kParamValueCurveLinear},
	             {"exp0", kParamValueCurveLinear},   {nullptr, kParamValueCurveLinear}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.m_Value ? c.m_Value : "(absent)");
		Containers::CNamedAttributes attributes;
		if (c.m_Value)
			attributes.SetValue("response_curve", c.m_Value);
		EXPECT_EQ(c.m_Kind, ReadResponseCurveAttribute(attributes, "response_curve"));
	}
}
