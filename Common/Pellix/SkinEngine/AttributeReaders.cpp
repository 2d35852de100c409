/*
 * Reads typed skin attributes and falls back to defaults. Each keyword reader passes
 * ReadKeywordAttribute a static table of word and code pairs, plus a fallback code. Integer, float
 * and color attributes come from the container helpers and are then bounded, made finite or
 * unpacked. PrefixedName builds the full attribute name when a reader takes a prefix.
 */
#include "Pellix/SkinEngine/AttributeReaders.h"

#include "Pellix/Containers/NamedAttributesFunctions.h"
#include "Pellix/DataModel/Objects/IParamInfo.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Pellix
{
namespace SkinEngine
{

// A null part counts as empty: PrefixedName(nullptr, "draw_style") gives "draw_style", and a null
// name gives just the prefix.
std::string PrefixedName(const char* prefix, const char* name)
{
	return std::string(prefix != nullptr ? prefix : "") + (name != nullptr ? name : "");
}

// Scans the table in order, and the first exact, case-sensitive match sets value. When the text is
// null or no word matches, it returns false and leaves value untouched.
bool FindKeyword(const char* text, const SAttributeKeyword* keywords, size_t count, int& value)
{
	if (text == nullptr)
		return false;
	for (size_t i = 0; i < count; ++i)
	{
		if (std::strcmp(text, keywords[i].word) == 0)
		{
			value = keywords[i].value;
			return true;
		}
	}
	return false;
}

int ReadParamTypeAttribute(const Containers::IConstNamedAttributes& attributes, const char* name)
{
	using namespace DataModel::Objects;
	static const SAttributeKeyword kTypes[] = {
	    {"boolean", kParamTypeBoolean}, {"integer", kParamTypeInteger}, {"enumeration", kParamTypeInteger}};
	return ReadKeywordAttribute(attributes, name, kTypes, kParamTypeReal);
}

DataModel::Objects::EParamValueCurve
ReadResponseCurveAttribute(const Containers::IConstNamedAttributes& attributes, const char* name)
{
	using namespace DataModel::Objects;
	static const SAttributeKeyword kCurves[] = {
	    {"exp", kParamValueCurveExp},       {"log", kParamValueCurveLog},
	    {"exp1", kParamValueCurveExp1},     {"log1", kParamValueCurveLog1},
	    {"exp2", kParamValueCurveExp2},     {"log2", kParamValueCurveLog2},
	    {"exp3", kParamValueCurveExp3},     {"log3", kParamValueCurveLog3},
	    {"square", kParamValueCurveSquare}, {"square_root", kParamValueCurveSquareRoot},
	};
	// The table codes are ints, so the result is cast back to the curve enum; the linear fallback
	// passes through the same cast.
	return static_cast<EParamValueCurve>(
	    ReadKeywordAttribute(attributes, name, kCurves, kParamValueCurveLinear));
}

int ReadPenStyleAttribute(const Containers::IConstNamedAttributes& attributes, const char* name)
{
	static const SAttributeKeyword kStyles[] = {
	    {"dash", 1}, {"dot", 2}, {"dash_dot", 3}, {"dash_dot_dot", 4}};
	return ReadKeywordAttribute(attributes, name, kStyles, 0);
}

int ReadDrawStyleAttribute(const Containers::IConstNamedAttributes& attributes, const char* prefix)
{
	static const SAttributeKeyword kStyles[] = {{"points", 0}, {"wireframe", 1}};
	// The temporary string lives until the end of the full expression, so its c_str() stays valid
	// for the whole call.
	return ReadKeywordAttribute(attributes, PrefixedName(prefix, "draw_style").c_str(), kStyles, 2);
}

Graphics::CColor ReadColor(const Containers::IConstNamedAttributes& attributes, const char* name,
                           const Graphics::CColor& defaultColor)
{
	const uint32_t color =
	    Containers::GetColorAttribute(attributes, name, defaultColor.r, defaultColor.g, defaultColor.b);
	// The packed color is unpacked with r in the lowest byte, then g, then b. For example,
	// 0x00332211 gives r 0x11, g 0x22, b 0x33, and any fourth byte is dropped.
	return Graphics::CColor(static_cast<uint8_t>(color), static_cast<uint8_t>(color >> 8),
	                        static_cast<uint8_t>(color >> 16));
}

int ReadClampedInt(const Containers::IConstNamedAttributes& attributes, const char* name, int defaultValue,
                   const SIntRange& range)
{
	// std::clamp needs range.min <= range.max. A value below min becomes min and one above max
	// becomes max.
	return std::clamp(Containers::GetIntAttribute(attributes, name, defaultValue), range.min, range.max);
}

float ReadFiniteFloat(const Containers::IConstNamedAttributes& attributes, const char* name,
                      float defaultValue)
{
	const float value = Containers::GetFloatAttribute(attributes, name, defaultValue);
	// NaN or infinity becomes the default, even when the attribute itself supplied it.
	return std::isfinite(value) ? value : defaultValue;
}

int ReadPixelSize(const Containers::IConstNamedAttributes& attributes, const char* name)
{
	// -1 is the default passed in, and the checks below let it through unchanged.
	const int value = Containers::GetIntAttribute(attributes, name, -1);
	// Anything below -1 becomes 0, so -5 gives 0. At the other end, any value above kMaxPixelSize
	// is capped to it.
	if (value < -1)
		return 0;
	return std::min(value, kMaxPixelSize);
}

int ReadPixelDistance(const Containers::IConstNamedAttributes& attributes, const char* name, int defaultValue)
{
	// Bounds come from kPixelDistanceRange. The default is clamped too, whenever the helper
	// returns it.
	return ReadClampedInt(attributes, name, defaultValue, kPixelDistanceRange);
}

} // namespace SkinEngine
} // namespace Pellix
