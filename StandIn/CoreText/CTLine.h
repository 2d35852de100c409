// Attributed strings and lines of the text stand-in: a text with a font, a colour and an underline
// flag, laid out as one line of glyphs (no shaping beyond the font's character map and advances, no
// kerning, no line breaking), measured and drawn at the context's text position.
#pragma once

#include "StandIn/CoreFoundation/CFDictionary.h"
#include "StandIn/CoreFoundation/CFString.h"
#include "StandIn/CoreGraphics/CGContext.h"
#include "StandIn/CoreText/CTHandles.h"

#include <cairo.h>

#include <vector>

namespace StandIn
{
namespace CoreText
{

class CCFAttributedString : public CoreFoundation::CCFObject
{
public:
	// Retains both; the attributes may be null.
	CCFAttributedString(CFStringHandle text, CFDictionaryHandle attributes);
	~CCFAttributedString() override;

	CFStringHandle GetText() const { return m_Text; }
	CFDictionaryHandle GetAttributes() const { return m_Attributes; }

private:
	CFStringHandle m_Text;
	CFDictionaryHandle m_Attributes;
};

class CCTLine : public CoreFoundation::CCFObject
{
public:
	// Retains the font.
	CCTLine(CTFontHandle font, std::vector<cairo_glyph_t> glyphs);
	~CCTLine() override;

	CTFontHandle GetFont() const { return m_Font; }
	const std::vector<cairo_glyph_t>& GetGlyphs() const { return m_Glyphs; }

	double width = 0.0;
	double ascent = 0.0;
	double descent = 0.0;
	double leading = 0.0;
	// The inked area in text space (y up from the baseline); empty for a line without ink.
	CGDRect ink;
	double color[4] = {0.0, 0.0, 0.0, 1.0};
	bool underline = false;
	// The underline's centre below the baseline (negative) and its thickness, from the face.
	double underlinePosition = 0.0;
	double underlineThickness = 0.0;

private:
	CTFontHandle m_Font;
	std::vector<cairo_glyph_t> m_Glyphs;
};

} // namespace CoreText
} // namespace StandIn

// Attribute names: the font (a font), the text colour (a colour, black by default) and the underline
// style (a number, 0 none; anything else one plain line).
extern CFStringHandle const kCTFontAttributeName;
extern CFStringHandle const kCTForegroundColorAttributeName;
extern CFStringHandle const kCTUnderlineStyleAttributeName;

// A new attributed string (count 1); null for null text.
CFAttributedStringHandle CFAttributedStringCreate(CFStringHandle text, CFDictionaryHandle attributes);
// A line of the whole text in the font attribute (the user-interface font when there is none); null
// for null or when the font cannot map the text.
CTLineHandle CTLineCreateWithAttributedString(CFAttributedStringHandle string);
// The advance width; ascent, descent and leading (each may be null) of the font. 0 for null.
double CTLineGetTypographicBounds(CTLineHandle line, double* ascent, double* descent, double* leading);
// The inked area relative to the context's text position, y up; the context may be null.
CGDRect CTLineGetImageBounds(CTLineHandle line, CGContextHandle context);
// Draws the line at the context's text matrix (its translation being the text position). Logged as
// "CTLineDraw count width": the number of glyphs and the advance width.
void CTLineDraw(CTLineHandle line, CGContextHandle context);
