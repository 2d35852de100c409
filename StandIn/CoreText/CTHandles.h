// Handles of the text stand-in, declared apart so that interfaces (fonts, surfaces) can name them
// without pulling in fontconfig or the drawing library. Every handle is a counted property-list
// object: CFRetain/CFRelease apply.
#pragma once

#include <cstdint>

namespace StandIn
{
namespace CoreText
{
class CCTFont;
class CCTLine;
class CCFAttributedString;

// Object kinds of the text stand-in, after the drawing stand-in's own (100 to 109).
enum class ECTKind : uint32_t
{
	Font = 110,
	Line = 111,
	AttributedString = 112
};

// Symbolic traits of a font.
constexpr uint32_t kCTFontItalicTrait = 1u << 0;
constexpr uint32_t kCTFontBoldTrait = 1u << 1;
} // namespace CoreText
} // namespace StandIn

using CTFontHandle = StandIn::CoreText::CCTFont*;
using CTLineHandle = StandIn::CoreText::CCTLine*;
using CFAttributedStringHandle = StandIn::CoreText::CCFAttributedString*;
