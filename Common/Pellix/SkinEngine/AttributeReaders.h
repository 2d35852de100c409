// How the SKIN and MODEL element handlers read their attributes: keywords from a table of exact,
// case-sensitive words, "#RRGGBB" colours, names formed from a prefix, and numbers held to the range
// their use can take. A bound written here holds for every element that reads that kind of value.
#pragma once

#include "Pellix/Containers/INamedAttributes.h"
#include "Pellix/DataModel/Objects/EParamValueCurve.h"
#include "Pellix/Graphics/CColor.h"

#include <cstddef>
#include <string>

namespace Pellix
{
namespace SkinEngine
{

// Names -------------------------------------------------------------------------------------------------
// The prefix followed by the name; a null prefix is none.
std::string PrefixedName(const char* prefix, const char* name);

// Keywords ----------------------------------------------------------------------------------------------
struct SAttributeKeyword
{
	const char* word;
	int value;
};

// The value of the keyword whose word equals the text; false for a null text or any other word.
bool FindKeyword(const char* text, const SAttributeKeyword* keywords, size_t count, int& value);
template <size_t N> bool FindKeyword(const char* text, const SAttributeKeyword (&keywords)[N], int& value)
{
	return FindKeyword(text, keywords, N, value);
}
// The value of the attribute's keyword; false, with the value untouched, when it is absent or no
// keyword.
template <size_t N>
bool FindKeywordAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                          const SAttributeKeyword (&keywords)[N], int& value)
{
	return FindKeyword(attributes.GetValue(name), keywords, N, value);
}
// The value of the attribute's keyword, else the default.
template <size_t N>
int ReadKeywordAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                         const SAttributeKeyword (&keywords)[N], int defaultValue)
{
	int value = defaultValue;
	FindKeywordAttribute(attributes, name, keywords, value);
	return value;
}

// "boolean" 0, "integer" and "enumeration" 1, anything else or absent 2 (real).
int ReadParamTypeAttribute(const Containers::IConstNamedAttributes& attributes, const char* name);
// "exp", "log", "exp1", "log1", "exp2", "log2", "exp3", "log3", "square", "square_root"; anything
// else or absent is linear.
DataModel::Objects::EParamValueCurve
ReadResponseCurveAttribute(const Containers::IConstNamedAttributes& attributes, const char* name);
// "dash" 1, "dot" 2, "dash_dot" 3, "dash_dot_dot" 4; anything else or absent 0 (solid).
int ReadPenStyleAttribute(const Containers::IConstNamedAttributes& attributes, const char* name);
// prefix + "draw_style" (null prefix: none): "points" 0, "wireframe" 1; anything else or absent 2
// (solid).
int ReadDrawStyleAttribute(const Containers::IConstNamedAttributes& attributes, const char* prefix);

// Colours -----------------------------------------------------------------------------------------------
// "#" and six hexadecimal digits RRGGBB; absent or without "#", the default.
Graphics::CColor ReadColor(const Containers::IConstNamedAttributes& attributes, const char* name,
                           const Graphics::CColor& defaultColor);

// Numbers -----------------------------------------------------------------------------------------------
struct SIntRange
{
	int min;
	int max;
};
// The leading decimal integer (the default when absent or unreadable), held to the range.
int ReadClampedInt(const Containers::IConstNamedAttributes& attributes, const char* name, int defaultValue,
                   const SIntRange& range);
// The leading number when it is finite, else the default.
float ReadFiniteFloat(const Containers::IConstNamedAttributes& attributes, const char* name,
                      float defaultValue);

// No skin can make a painter draw, or a layout place, beyond this many pixels.
const int kMaxPixelSize = 16384;
// Margins and spacings, in pixels.
const SIntRange kPixelDistanceRange = {-kMaxPixelSize, kMaxPixelSize};
// "width" and "height": -1 when absent or unreadable, a value below -1 counts as 0, and every value
// stays within kMaxPixelSize.
int ReadPixelSize(const Containers::IConstNamedAttributes& attributes, const char* name);
// A margin or spacing within kPixelDistanceRange.
int ReadPixelDistance(const Containers::IConstNamedAttributes& attributes, const char* name,
                      int defaultValue);

} // namespace SkinEngine
} // namespace Pellix
