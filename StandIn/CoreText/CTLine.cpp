/*
 * Builds attributed strings and turns them into lines that can be measured and drawn.
 * CTLineCreateWithAttributedString reads the font, colour and underline attributes from the
 * string's dictionary, then maps the UTF-8 text to glyphs with cairo. It stores on the line the
 * font's vertical extents, the advance width, the ink rectangle and, when the text is underlined,
 * the underline geometry. CTLineGetTypographicBounds and CTLineGetImageBounds read those stored
 * values back. CTLineDraw logs the call to any recorder and then hands the glyphs, colour and
 * underline rectangle to the context's pixel backing.
 */
#include "StandIn/CoreText/CTLine.h"

#include "StandIn/CoreFoundation/CFNumber.h"
#include "StandIn/CoreGraphics/CGColor.h"
#include "StandIn/CoreGraphics/CGPixelBacking.h"
#include "StandIn/CoreText/CTFont.h"

#include <cairo-ft.h>

#include <climits>
#include <new>

namespace StandIn
{
namespace CoreText
{

CCFAttributedString::CCFAttributedString(CFStringHandle text, CFDictionaryHandle attributes)
    : CCFObject(static_cast<CoreFoundation::ECFKind>(ECTKind::AttributedString)), m_Text(text),
      m_Attributes(attributes)
{
	CFRetain(m_Text);
	CFRetain(m_Attributes);
}

CCFAttributedString::~CCFAttributedString()
{
	CFRelease(m_Attributes);
	CFRelease(m_Text);
}

CCTLine::CCTLine(CTFontHandle font, std::vector<cairo_glyph_t> glyphs)
    : CCFObject(static_cast<CoreFoundation::ECFKind>(ECTKind::Line)), m_Font(font), m_Glyphs(std::move(glyphs))
{
	CFRetain(m_Font);
}

CCTLine::~CCTLine()
{
	CFRelease(m_Font);
}

namespace
{

CoreFoundation::CCFConstantString s_FontAttributeName("Font");
CoreFoundation::CCFConstantString s_ForegroundColorAttributeName("ForegroundColor");
CoreFoundation::CCFConstantString s_UnderlineStyleAttributeName("UnderlineStyle");

CFTypeHandle Attribute(CFAttributedStringHandle string, CFStringHandle name)
{
	// A string without attributes answers null for every name, which callers treat as the
	// attribute being absent.
	return string->GetAttributes() != nullptr ? CFDictionaryGetValue(string->GetAttributes(), name) : nullptr;
}

// The face's own underline metrics in user units; a thin line just below the baseline when the face
// has none.
void ReadUnderline(CCTLine& line)
{
	cairo_scaled_font_t* scaled = line.GetFont()->GetScaledFont();
	const double size = line.GetFont()->GetSize();
	// Fallback: 10% of the size below the baseline and size/14 thick, at least one unit; at 12
	// points that is −1.2 and 12/14 ≈ 0.86, raised to 1.
	line.underlinePosition = -0.1 * size;
	line.underlineThickness = size / 14.0;
	if (line.underlineThickness < 1.0)
		line.underlineThickness = 1.0;
	// The FreeType face is borrowed only between lock and unlock.
	if (FT_Face face = cairo_ft_scaled_font_lock_face(scaled))
	{
		if (face->units_per_EM != 0 && face->underline_thickness > 0)
		{
			// Face values are in font units and size/units_per_EM converts them: position −150 in
			// a 2048-unit em at 20 points gives about −1.46.
			line.underlinePosition = size * face->underline_position / face->units_per_EM;
			line.underlineThickness = size * face->underline_thickness / face->units_per_EM;
		}
		// Thinner than a unit, the line would vanish without anti-aliasing.
		if (line.underlineThickness < 1.0)
			line.underlineThickness = 1.0;
		cairo_ft_scaled_font_unlock_face(scaled);
	}
}

} // namespace

} // namespace CoreText
} // namespace StandIn

using StandIn::CoreText::CCFAttributedString;
using StandIn::CoreText::CCTLine;

CFStringHandle const kCTFontAttributeName = &StandIn::CoreText::s_FontAttributeName;
CFStringHandle const kCTForegroundColorAttributeName = &StandIn::CoreText::s_ForegroundColorAttributeName;
CFStringHandle const kCTUnderlineStyleAttributeName = &StandIn::CoreText::s_UnderlineStyleAttributeName;

CFAttributedStringHandle CFAttributedStringCreate(CFStringHandle text, CFDictionaryHandle attributes)
{
	if (text == nullptr)
		return nullptr;
	return new (std::nothrow) CCFAttributedString(text, attributes);
}

CTLineHandle CTLineCreateWithAttributedString(CFAttributedStringHandle string)
{
	if (string == nullptr)
		return nullptr;
	CTFontHandle font = CTAsFont(StandIn::CoreText::Attribute(string, kCTFontAttributeName));
	CTFontHandle made = nullptr;
	// A font made here is released once the line has retained it, so the line's retain is what
	// keeps it alive.
	if (font == nullptr)
		font = made = CTFontCreateUIFontForLanguage(0, 0.0, nullptr);
	if (font == nullptr)
		return nullptr;
	cairo_scaled_font_t* scaled = font->GetScaledFont();
	const char* text = CFStringGetUTF8(string->GetText());
	cairo_glyph_t* glyphs = nullptr;
	int count = 0;
	std::vector<cairo_glyph_t> copied;
	bool mapped = true;
	// cairo takes the text's length as an int, so a longer text is refused rather than cut short.
	const long length = CFStringGetLength(string->GetText());
	if (length > INT_MAX)
		mapped = false;
	else if (length > 0)
	{
		// Glyph positions start at 0,0 and advance along x in user units, set by the font matrix.
		mapped = cairo_scaled_font_text_to_glyphs(scaled, 0.0, 0.0, text, static_cast<int>(length), &glyphs, &count,
		                                          nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS;
		if (mapped)
			copied.assign(glyphs, glyphs + count);
		// The array cairo allocated is freed whether or not mapping succeeded, after its glyphs
		// have been copied into the vector.
		cairo_glyph_free(glyphs);
	}
	// Empty text still gives a line, one with no glyphs, zero width and an empty ink rectangle.
	CCTLine* line = mapped ? new (std::nothrow) CCTLine(font, std::move(copied)) : nullptr;
	CFRelease(made);
	if (line == nullptr)
		return nullptr;

	cairo_font_extents_t fontExtents;
	cairo_scaled_font_extents(scaled, &fontExtents);
	line->ascent = fontExtents.ascent;
	line->descent = fontExtents.descent;
	// Leading is the line height beyond ascent plus descent: height 14, ascent 10 and descent 3
	// give 1.
	line->leading = fontExtents.height - fontExtents.ascent - fontExtents.descent;
	if (!line->GetGlyphs().empty())
	{
		cairo_text_extents_t extents;
		cairo_scaled_font_glyph_extents(scaled, line->GetGlyphs().data(), static_cast<int>(line->GetGlyphs().size()),
		                                &extents);
		line->width = extents.x_advance;
		// cairo's y axis points down. Flipping it turns y_bearing −9 and height 11 into a
		// rectangle that starts 2 below the baseline (y −2) and reaches 9 above it.
		if (extents.width > 0.0 && extents.height > 0.0)
			line->ink = CGDRectMake(extents.x_bearing, -(extents.y_bearing + extents.height), extents.width,
			                        extents.height);
	}
	if (CGColorHandle color = CGAsColor(StandIn::CoreText::Attribute(string, kCTForegroundColorAttributeName)))
	{
		// The components are copied by value, so the line keeps its colour independently of the
		// colour object.
		for (int i = 0; i < 4; ++i)
			line->color[i] = color->GetComponents()[i];
	}
	int64_t style = 0;
	// Underline metrics are read only for underlined lines, so plain lines never lock the FreeType
	// face.
	if (CFNumberGetInteger(CFAsNumber(StandIn::CoreText::Attribute(string, kCTUnderlineStyleAttributeName)), &style) && style != 0)
	{
		line->underline = true;
		StandIn::CoreText::ReadUnderline(*line);
	}
	return line;
}

double CTLineGetTypographicBounds(CTLineHandle line, double* ascent, double* descent, double* leading)
{
	if (ascent != nullptr)
		*ascent = line != nullptr ? line->ascent : 0.0;
	if (descent != nullptr)
		*descent = line != nullptr ? line->descent : 0.0;
	if (leading != nullptr)
		*leading = line != nullptr ? line->leading : 0.0;
	return line != nullptr ? line->width : 0.0;
}

CGDRect CTLineGetImageBounds(CTLineHandle line, CGContextHandle context)
{
	// A line without ink answers the null rectangle.
	if (line == nullptr || CGDRectIsEmpty(line->ink))
		return CGDRect();
	CGDRect bounds = line->ink;
	if (context != nullptr)
	{
		// Only the text matrix's translation is applied: ink (0, −2, 40, 11) at text position
		// (100, 50) gives (100, 48, 40, 11).
		bounds.x += context->GetTextMatrix().tx;
		bounds.y += context->GetTextMatrix().ty;
	}
	return bounds;
}

void CTLineDraw(CTLineHandle line, CGContextHandle context)
{
	if (line == nullptr || context == nullptr)
		return;
	if (StandIn::CoreGraphics::CCGCallRecorder* recorder = context->GetRecorder())
		recorder->Add("CTLineDraw", {static_cast<double>(line->GetGlyphs().size()), line->width});
	if (StandIn::CoreGraphics::CCGPixelBacking* backing = context->GetBacking())
	{
		CGDRect underline;
		// The rectangle is centred on underlinePosition and spans the whole advance width:
		// position −1.5 with thickness 1 covers y −2 to −1.
		if (line->underline)
			underline = CGDRectMake(0.0, line->underlinePosition - line->underlineThickness * 0.5, line->width,
			                        line->underlineThickness);
		// Without a backing nothing is drawn, though any recorder has already logged the call.
		backing->ShowGlyphs(context->GetState(), context->GetTextMatrix(), line->GetFont()->GetScaledFont(),
		                    line->GetGlyphs().data(), line->GetGlyphs().size(), line->color,
		                    line->underline ? &underline : nullptr);
	}
}
