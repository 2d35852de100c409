// Fonts of the text stand-in: a face found through fontconfig, opened through the drawing library's
// FreeType faces and scaled to a size in points (user-space units). Every font renders with the same
// fixed options, grey anti-aliasing without hinting and with unhinted metrics, so that text measures
// and draws the same on every machine that has the face.
#pragma once

#include "StandIn/CoreFoundation/CFObject.h"
#include "StandIn/CoreFoundation/CFString.h"
#include "StandIn/CoreGraphics/CGGeometry.h"
#include "StandIn/CoreText/CTHandles.h"

#include <cairo.h>

#include <string>

namespace StandIn
{
namespace CoreText
{

class CCTFont : public CoreFoundation::CCFObject
{
public:
	// Takes over the scaled font's reference.
	CCTFont(cairo_scaled_font_t* scaled, std::string family, double size, uint32_t traits);
	~CCTFont() override;

	cairo_scaled_font_t* GetScaledFont() const { return m_Scaled; }
	const std::string& GetFamily() const { return m_Family; }
	double GetSize() const { return m_Size; }
	uint32_t GetTraits() const { return m_Traits; }

private:
	cairo_scaled_font_t* m_Scaled;
	std::string m_Family;
	double m_Size;
	uint32_t m_Traits;
};

} // namespace CoreText
} // namespace StandIn

// The size used for a size of 0 or less (or not a number).
constexpr double kCTFontDefaultSize = 12.0;
// The largest size a font is made at, in points: glyphs far beyond it leave the drawing library's
// coordinate range (sizes come from skins).
constexpr double kCTFontMaxSize = 16384.0;

// A font of the family (matched without regard to case) at the size; for a family that fontconfig
// does not have, the substitute fontconfig picks for it (its family name is the substitute's). Null
// for a null or empty name, when no font is installed at all, and for a size above kCTFontMaxSize or
// one the drawing library refuses. The matrix is accepted and ignored.
CTFontHandle CTFontCreateWithName(CFStringHandle name, double size, const CGDTransform* matrix);
// The user-interface font: sans-serif at the size (12 for 0 or less). The type and language are
// accepted and ignored.
CTFontHandle CTFontCreateUIFontForLanguage(uint32_t type, double size, CFStringHandle language);
// A copy of the font's family with the traits under mask replaced by those of traits (bold and italic
// only); null when the family has no such face. A size of 0 or less keeps the font's size.
CTFontHandle CTFontCreateCopyWithSymbolicTraits(CTFontHandle font, double size, const CGDTransform* matrix,
                                                uint32_t traits, uint32_t mask);
// The family name (a new string) or null.
CFStringHandle CTFontCopyFamilyName(CTFontHandle font);
double CTFontGetSize(CTFontHandle font);
uint32_t CTFontGetSymbolicTraits(CTFontHandle font);
// The value as a font when it is one, otherwise null.
CTFontHandle CTAsFont(CFTypeHandle value);
