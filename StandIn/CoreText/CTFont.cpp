/*
 * Creates fonts by asking fontconfig for the best face of a family and traits, then opening that
 * face through cairo's FreeType backend at a size with fixed rendering options. The public
 * creators reduce their arguments to a family, trait bits and a size. Match returns a pattern
 * together with the face's own family and traits. CreateFont then consumes that pattern and wraps
 * the scaled font in a CCTFont. Name lookups accept substitutes, while trait copies demand the
 * same family with exactly the requested traits, and the accessors report what was matched rather
 * than what was asked for.
 */
#include "StandIn/CoreText/CTFont.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <new>

namespace StandIn
{
namespace CoreText
{

CCTFont::CCTFont(cairo_scaled_font_t* scaled, std::string family, double size, uint32_t traits)
    : CCFObject(static_cast<CoreFoundation::ECFKind>(ECTKind::Font)), m_Scaled(scaled), m_Family(std::move(family)),
      m_Size(size), m_Traits(traits)
{
}

CCTFont::~CCTFont()
{
	// Releases the reference handed over at construction.
	cairo_scaled_font_destroy(m_Scaled);
}

namespace
{

// Fontconfig's answer for a family and style, with the face's own family name and traits.
struct SMatch
{
	FcPattern* pattern = nullptr;
	std::string family;
	uint32_t traits = 0;
};

bool HasFamily(FcPattern* pattern, const char* family)
{
	FcChar8* value = nullptr;
	// A pattern may list several family names at indices 0, 1, …; any one of them matching, case
	// aside, counts.
	for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i)
	{
		if (FcStrCmpIgnoreCase(value, reinterpret_cast<const FcChar8*>(family)) == 0)
			return true;
	}
	return false;
}

uint32_t TraitsOf(FcPattern* pattern)
{
	int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
	FcPatternGetInteger(pattern, FC_WEIGHT, 0, &weight);
	FcPatternGetInteger(pattern, FC_SLANT, 0, &slant);
	uint32_t traits = 0;
	// Demibold or heavier counts as bold, so a semibold face satisfies a bold request; any slant
	// other than roman, oblique included, counts as italic.
	if (weight >= FC_WEIGHT_DEMIBOLD)
		traits |= kCTFontBoldTrait;
	if (slant != FC_SLANT_ROMAN)
		traits |= kCTFontItalicTrait;
	return traits;
}

// The best face of the family with the traits. With exact, a face of another family or with other
// traits is refused (the result has no pattern); otherwise fontconfig's substitutes are taken.
SMatch Match(const char* family, uint32_t traits, bool exact)
{
	SMatch match;
	FcPattern* request = FcPatternCreate();
	if (request == nullptr)
		return match;
	FcPatternAddString(request, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
	FcPatternAddInteger(request, FC_WEIGHT, (traits & kCTFontBoldTrait) != 0 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
	FcPatternAddInteger(request, FC_SLANT, (traits & kCTFontItalicTrait) != 0 ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
	FcPatternAddInteger(request, FC_WIDTH, FC_WIDTH_NORMAL);
	// Configuration and default substitution fill in what FcFontMatch needs, such as the faces
	// behind a generic name like sans-serif.
	FcConfigSubstitute(nullptr, request, FcMatchPattern);
	FcDefaultSubstitute(request);
	FcResult result = FcResultNoMatch;
	FcPattern* found = FcFontMatch(nullptr, request, &result);
	FcPatternDestroy(request);
	if (found == nullptr)
		return match;
	// The traits compared are those the face really has: asking for bold italic where the best
	// face is only bold yields no pattern.
	if (exact && (!HasFamily(found, family) || TraitsOf(found) != traits))
	{
		FcPatternDestroy(found);
		return match;
	}
	FcChar8* name = nullptr;
	if (FcPatternGetString(found, FC_FAMILY, 0, &name) == FcResultMatch)
		match.family = reinterpret_cast<const char*>(name);
	match.traits = TraitsOf(found);
	// Rendering options come from the stand-in alone, never from the machine's configuration.
	for (const char* object : {FC_ANTIALIAS, FC_HINTING, FC_HINT_STYLE, FC_AUTOHINT, FC_RGBA, FC_LCD_FILTER,
	                           FC_EMBEDDED_BITMAP, FC_EMBOLDEN, FC_MATRIX})
		FcPatternDel(found, object);
	// The caller now owns the pattern; CreateFont releases it on each of its paths.
	match.pattern = found;
	return match;
}

double EffectiveSize(double size)
{
	return size > 0.0 ? size : kCTFontDefaultSize;
}

CTFontHandle CreateFont(SMatch match, double size)
{
	if (match.pattern == nullptr)
		return nullptr;
	// The negated comparison refuses NaN as well as sizes above the limit.
	if (!(size <= kCTFontMaxSize))
	{
		FcPatternDestroy(match.pattern);
		return nullptr;
	}
	cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match.pattern);
	// The pattern is released here whether or not the face turned out usable.
	FcPatternDestroy(match.pattern);
	if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS)
	{
		cairo_font_face_destroy(face);
		return nullptr;
	}
	cairo_matrix_t fontMatrix, identity;
	// The font matrix scales the em to the size in user units, and the identity device matrix
	// keeps metrics independent of any context transform.
	cairo_matrix_init_scale(&fontMatrix, size, size);
	cairo_matrix_init_identity(&identity);
	cairo_font_options_t* options = cairo_font_options_create();
	cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
	cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
	cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
	// The scaled font holds its own reference to the face, so the local one is dropped next.
	cairo_scaled_font_t* scaled = cairo_scaled_font_create(face, &fontMatrix, &identity, options);
	cairo_font_options_destroy(options);
	cairo_font_face_destroy(face);
	if (cairo_scaled_font_status(scaled) != CAIRO_STATUS_SUCCESS)
	{
		cairo_scaled_font_destroy(scaled);
		return nullptr;
	}
	// The family and traits stored are those of the face found, not those requested.
	return new (std::nothrow) CCTFont(scaled, std::move(match.family), size, match.traits);
}

} // namespace

} // namespace CoreText
} // namespace StandIn

using StandIn::CoreText::CCTFont;

CTFontHandle CTFontCreateWithName(CFStringHandle name, double size, const CGDTransform*)
{
	if (name == nullptr || CFStringGetLength(name) == 0)
		return nullptr;
	const double effective = StandIn::CoreText::EffectiveSize(size);
	// Any face of the family will do; fontconfig prefers the regular one. A family the machine lacks
	// gets fontconfig's substitute, so that text never silently disappears.
	StandIn::CoreText::SMatch match = StandIn::CoreText::Match(CFStringGetUTF8(name), 0, false);
	// EffectiveSize has already replaced a size of 0 or less with the default, so CreateFont only
	// has to check the upper limit.
	return StandIn::CoreText::CreateFont(std::move(match), effective);
}

CTFontHandle CTFontCreateUIFontForLanguage(uint32_t, double size, CFStringHandle)
{
	// A generic family name, which fontconfig's configuration resolves to an installed face.
	return StandIn::CoreText::CreateFont(StandIn::CoreText::Match("sans-serif", 0, false),
	                                     StandIn::CoreText::EffectiveSize(size));
}

CTFontHandle CTFontCreateCopyWithSymbolicTraits(CTFontHandle font, double size, const CGDTransform*, uint32_t traits,
                                                uint32_t mask)
{
	if (font == nullptr)
		return nullptr;
	const uint32_t styles = StandIn::CoreText::kCTFontBoldTrait | StandIn::CoreText::kCTFontItalicTrait;
	// Bits under mask come from traits and the rest from the font: a bold font (2) with traits 1
	// and mask 1 wants 3, bold italic.
	const uint32_t wanted = ((font->GetTraits() & ~mask) | (traits & mask)) & styles;
	// Exact matching turns a missing face into null rather than a substitute.
	return StandIn::CoreText::CreateFont(StandIn::CoreText::Match(font->GetFamily().c_str(), wanted, true),
	                                     size > 0.0 ? size : font->GetSize());
}

CFStringHandle CTFontCopyFamilyName(CTFontHandle font)
{
	return font != nullptr ? CFStringCreateWithCString(font->GetFamily().c_str()) : nullptr;
}

double CTFontGetSize(CTFontHandle font)
{
	return font != nullptr ? font->GetSize() : 0.0;
}

uint32_t CTFontGetSymbolicTraits(CTFontHandle font)
{
	return font != nullptr ? font->GetTraits() : 0;
}

CTFontHandle CTAsFont(CFTypeHandle value)
{
	// The kind is checked before the static_cast, so another counted object is never treated as a
	// font.
	if (CFGetKind(value) != static_cast<uint32_t>(StandIn::CoreText::ECTKind::Font))
		return nullptr;
	return static_cast<CTFontHandle>(value);
}
