/*
 * Turns keyword attributes into numeric codes. Each reader fetches one attribute by name and
 * compares it with strcmp against a fixed word list. It returns the code for the first whole-word
 * match, or a fixed fallback when the attribute is absent or no word matches. The fallbacks are
 * real, linear, solid pen (0) and solid drawing (2).
 */
#include "Pellix/SkinEngine/AttributeKeywordReaders.h"

#include "Pellix/DataModel/Objects/IParamInfo.h"

#include <cstring>
#include <string>

namespace Pellix
{
namespace SkinEngine
{

int ReadParamTypeAttribute(const Containers::IConstNamedAttributes& attributes, const char* name)
{
	using namespace DataModel::Objects;
	const char* value = attributes.GetValue(name);
	if (!value)
		return kParamTypeReal;
	if (std::strcmp(value, "boolean") == 0)
		return kParamTypeBoolean;
	// "enumeration" shares the integer code, so both words give the same parameter type.
	if (std::strcmp(value, "integer") == 0 || std::strcmp(value, "enumeration") == 0)
		return kParamTypeInteger;
	return kParamTypeReal;
}

DataModel::Objects::EParamValueCurve
ReadResponseCurveAttribute(const Containers::IConstNamedAttributes& attributes, const char* name)
{
	using namespace DataModel::Objects;
	// The table is scanned in order and strcmp compares whole strings, so "exp" never matches
	// "exp1" or "exp2".
	static const struct
	{
		const char* m_Keyword;
		EParamValueCurve m_Kind;
	} kKeywords[] = {
	    {"exp", kParamValueCurveExp},       {"log", kParamValueCurveLog},
	    {"exp1", kParamValueCurveExp1},     {"log1", kParamValueCurveLog1},
	    {"exp2", kParamValueCurveExp2},     {"log2", kParamValueCurveLog2},
	    {"exp3", kParamValueCurveExp3},     {"log3", kParamValueCurveLog3},
	    {"square", kParamValueCurveSquare}, {"square_root", kParamValueCurveSquareRoot},
	};
	const char* value = attributes.GetValue(name);
	if (value)
	{
		for (const auto& keyword : kKeywords)
		{
			if (std::strcmp(value, keyword.m_Keyword) == 0)
				return keyword.m_Kind;
		}
	}
	return kParamValueCurveLinear;
}

int ReadPenStyleAttribute(const Containers::IConstNamedAttributes& attributes, const char* name)
{
	static const char* const kStyles[] = {"dash", "dot", "dash_dot", "dash_dot_dot"};
	const char* value = attributes.GetValue(name);
	if (value)
	{
		// The bound 4 is the number of entries in kStyles. The code is the index plus one ("dot"
		// at index 1 gives 2), which keeps 0 free for no match.
		for (int i = 0; i < 4; ++i)
		{
			if (std::strcmp(value, kStyles[i]) == 0)
				return i + 1;
		}
	}
	return 0;
}

int ReadDrawStyleAttribute(const Containers::IConstNamedAttributes& attributes, const char* prefix)
{
	// A null prefix counts as empty, so the name is just "draw_style"; prefix "a_" gives
	// "a_draw_style".
	const std::string name = std::string(prefix ? prefix : "") + "draw_style";
	const char* value = attributes.GetValue(name.c_str());
	if (value && std::strcmp(value, "points") == 0)
		return 0;
	if (value && std::strcmp(value, "wireframe") == 0)
		return 1;
	return 2;
}

} // namespace SkinEngine
} // namespace Pellix
