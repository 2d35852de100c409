// The text operations of the platform surface: one line of text per call, laid out and drawn by the
// text stand-in at the context's text position.
#include "Platform/Pellix/Graphics/CDrawSurface.h"

#include "Pellix/Graphics/CBitmap.h"
#include "Pellix/Graphics/IFont.h"
#include "StandIn/CoreFoundation/CFDictionary.h"
#include "StandIn/CoreFoundation/CFNumber.h"
#include "StandIn/CoreGraphics/CGColor.h"
#include "StandIn/CoreGraphics/CGText.h"
#include "StandIn/CoreGraphics/CoreGraphics.h"
#include "StandIn/CoreText/CTFont.h"
#include "StandIn/CoreText/CTLine.h"

#include <cmath>
#include <memory>

namespace Pellix
{
namespace Graphics
{

namespace
{

constexpr double kPi = 3.14159265358979323846;

// Scales a 0–255 channel by about 1/255: 255 gives about 1.0, 128 about 0.502.
double Component(uint8_t value)
{
	return static_cast<double>(static_cast<float>(value) * 0.003921569f);
}

// Extents come from untrusted text and fonts: kept within int.
int32_t ToExtent(double value)
{
	// A negated comparison so NaN lands here too: NaN, negatives and 0 give 0, values from
	// 2147483647 up give INT32_MAX, and others lose their fraction (12.9 gives 12).
	if (!(value > 0.0))
		return 0;
	return value < 2147483647.0 ? static_cast<int32_t>(value) : INT32_MAX;
}

struct SReleaser
{
	void operator()(StandIn::CoreFoundation::CCFObject* object) const { CFRelease(object); }
};
using LinePtr = std::unique_ptr<StandIn::CoreText::CCTLine, SReleaser>;

// The line of the text in the font's native font; with a colour, also the colour and underline
// attributes that drawing needs. Null for null text, text that is not UTF-8 or a font without native
// font: nothing is drawn or measured then.
LinePtr CreateTextLine(const char* text, const IFont& font, const CColor* color)
{
	if (text == nullptr)
		return nullptr;
	std::unique_ptr<StandIn::CoreFoundation::CCFString, SReleaser> string(CFStringCreateWithCString(text));
	CTFontHandle native = font.GetNativeFont();
	// Checked only after both exist, so a missing font still lets the string's holder release the
	// string.
	if (!string || native == nullptr)
		return nullptr;
	std::unique_ptr<StandIn::CoreFoundation::CCFDictionary, SReleaser> attributes(CFDictionaryCreateMutable());
	CFDictionarySetValue(attributes.get(), kCTFontAttributeName, native);
	// Drawing passes the pen colour; measuring passes none and gets a line with the font attribute
	// only.
	if (color != nullptr)
	{
		std::unique_ptr<StandIn::CoreGraphics::CCGColor, SReleaser> textColor(
		    CGColorCreateGenericRGB(Component(color->r), Component(color->g), Component(color->b), 1.0));
		std::unique_ptr<StandIn::CoreFoundation::CCFNumber, SReleaser> underline(
		    CFNumberCreateInteger(font.IsUnderline() ? 1 : 0));
		CFDictionarySetValue(attributes.get(), kCTForegroundColorAttributeName, textColor.get());
		CFDictionarySetValue(attributes.get(), kCTUnderlineStyleAttributeName, underline.get());
	}
	std::unique_ptr<StandIn::CoreText::CCFAttributedString, SReleaser> attributed(
	    CFAttributedStringCreate(string.get(), attributes.get()));
	return LinePtr(CTLineCreateWithAttributedString(attributed.get()));
}

} // namespace

void CDrawSurface::SFontDeleter::operator()(IFont* font) const
{
	delete font;
}

void CDrawSurface::SetFont(const IFont& font)
{
	// A changed description becomes its native font now, before the copy is taken.
	font.GetNativeFont();
	// m_Font takes ownership of what Clone returns and frees the earlier font; every text call
	// here reads only m_Font.
	m_Font.reset(font.Clone());
}

void CDrawSurface::DrawText(const char* text, const Core::C2DPoint& position)
{
	if (m_Context == nullptr || !m_Font)
		return;
	const LinePtr line = CreateTextLine(text, *m_Font, &m_PenColor);
	if (!line)
		return;
	double ascent = 0.0, descent = 0.0;
	const double width = CTLineGetTypographicBounds(line.get(), &ascent, &descent, nullptr);
	if (!m_TransparentTextBackground)
	{
		// The background covers the line's rounded-up extent from position: width 40.2 with ascent
		// 10.5 and descent 3.1 fills 41 × 14.
		FillRectangle(Core::C2DRectangle(position.x, position.y, ToExtent(std::ceil(width)),
		                                 ToExtent(std::ceil(ascent + descent))));
	}
	// Stays set after the call, like every other setting the text makes on the context.
	CGContextSetShouldAntialias(m_Context, m_Font->GetQuality() != 3);
	// The baseline lies one ascent from position.y, the top edge that the background fill starts
	// at.
	CGContextSetTextPosition(m_Context, position.x, static_cast<double>(static_cast<float>(position.y)) + ascent);
	CTLineDraw(line.get(), m_Context);
}

void CDrawSurface::DrawTextInBox(const char* text, const Core::C2DRectangle& box, const CTextFormat& format)
{
	// Single-line text only.
	if ((format.flags & CTextFormat::SingleLine) == 0 || m_Context == nullptr || !m_Font)
		return;
	const LinePtr line = CreateTextLine(text, *m_Font, &m_PenColor);
	if (!line)
		return;
	if (!m_TransparentTextBackground)
		FillRectangle(box);
	// Unlike DrawText, the transforms and the antialias setting below are undone by the restore at
	// the end.
	CGContextSaveGState(m_Context);
	CGContextTranslateCTM(m_Context, box.x, box.y);
	const double boxWidth = box.width, boxHeight = box.height;
	double layoutWidth = boxWidth, layoutHeight = boxHeight;
	const float escapement = m_Font->GetEscapement();
	if (escapement != 0.0f && std::isfinite(escapement))
	{
		const float radians = static_cast<float>(escapement * (1.0f / 180.0f)) * static_cast<float>(kPi);
		const double u = std::fabs(std::cos(radians)), v = std::fabs(std::sin(radians));
		if (std::fabs(u - v) >= 1e-6)
		{
			// The unrotated box whose rotated bounding box is the box given.
			const double m = u * u - v * v;
			// Inverts W = w·u + h·v and H = w·v + h·u: at 30° (u ≈ 0.866, v = 0.5, m = 0.5) a 100
			// × 100 box gives a 73.2 × 73.2 layout.
			layoutWidth = (u * boxWidth - boxHeight * v) / m;
			layoutHeight = (u * boxHeight - boxWidth * v) / m;
		}
		else
		{
			// Near 45 degrees the system above has no solution: the text's own inked height decides.
			layoutHeight = CTLineGetImageBounds(line.get(), m_Context).height;
			// At 45°, u ≈ 0.707: a box 100 high with ink 10 high gives a layout 141.4 − 10 = 131.4
			// wide.
			layoutWidth = boxHeight / u - layoutHeight;
		}
		// Brought into 0–360: −90 gives 270. Below −360 it stays negative, no branch matches and
		// the origin stays at the box corner.
		const double turn = std::fmod(static_cast<double>(escapement + 360.0f), 360.0);
		double tx = 0.0, ty = 0.0;
		// Moves the origin to the box corner the rotated layout starts from: at 30° with layout
		// width 73.2 that is (0, 36.6).
		if (turn <= 90.0)
			ty = v * layoutWidth;
		else if (turn <= 180.0)
		{
			tx = u * layoutWidth;
			ty = boxHeight;
		}
		else if (turn <= 270.0)
		{
			tx = boxWidth;
			ty = boxHeight - v * layoutWidth;
		}
		else if (turn <= 360.0)
			tx = boxWidth - u * layoutWidth;
		CGContextTranslateCTM(m_Context, tx, ty);
		CGContextRotateCTM(m_Context, escapement * (-1.0 / 180.0) * kPi);
	}
	double ascent = 0.0, descent = 0.0;
	const double width = CTLineGetTypographicBounds(line.get(), &ascent, &descent, nullptr);
	double vertical;
	// Where the baseline sits in the layout height: the default centres ascent + descent, so
	// height 20, ascent 12 and descent 4 give (20 − 16) / 2 + 12 = 14.
	if (format.vAlignment == CTextFormat::Top)
		vertical = ascent;
	else if (format.vAlignment == CTextFormat::Bottom)
		vertical = layoutHeight - descent;
	else
		vertical = (layoutHeight - ascent - descent) * 0.5 + ascent;
	double horizontal;
	// Anything but Left or Right centres: text 30 wide in a layout 100 wide starts at 35.
	if (format.hAlignment == CTextFormat::Left)
		horizontal = 0.0;
	else if (format.hAlignment == CTextFormat::Right)
		horizontal = layoutWidth - width;
	else
		horizontal = (layoutWidth - width) * 0.5;
	CGContextTranslateCTM(m_Context, horizontal, vertical);
	CGContextSetShouldAntialias(m_Context, m_Font->GetQuality() != 3);
	CGContextSetTextPosition(m_Context, 0.0, 0.0);
	CTLineDraw(line.get(), m_Context);
	CGContextRestoreGState(m_Context);
}

// Needs no context: the line carries no colour, and width and ascent + descent are each rounded up
// through ToExtent.
Core::C2DPoint CDrawSurface::MeasureText(const char* text) const
{
	if (!m_Font)
		return Core::C2DPoint(0, 0);
	const LinePtr line = CreateTextLine(text, *m_Font, nullptr);
	if (!line)
		return Core::C2DPoint(0, 0);
	double ascent = 0.0, descent = 0.0;
	const double width = CTLineGetTypographicBounds(line.get(), &ascent, &descent, nullptr);
	return Core::C2DPoint(ToExtent(std::ceil(width)), ToExtent(std::ceil(ascent + descent)));
}

Core::C2DPoint CDrawSurface::GetTextExtent(const char* text) const
{
	const Core::C2DPoint extent = MeasureText(text);
	const float escapement = m_Font ? m_Font->GetEscapement() : 0.0f;
	if (escapement == 0.0f || !std::isfinite(escapement))
		return extent;
	const double radians = escapement * (1.0 / 180.0) * kPi;
	const double u = std::fabs(std::cos(radians)), v = std::fabs(std::sin(radians));
	const double w = extent.x, h = extent.y;
	// The rotated bounding box, rounded to nearest: 100 × 20 gives (20, 100) at 90° and (97, 67)
	// at 30°.
	return Core::C2DPoint(ToExtent(w * u + h * v + 0.5), ToExtent(w * v + h * u + 0.5));
}

Core::C2DPoint MeasureTextOnSurface(const char* text, const CTextFormat& format, int width, const IFont* font,
                                    IDrawSurface* surface)
{
	std::unique_ptr<CDIBBitmap> bitmap;
	// Declared after bitmap, so it is destroyed first: the surface goes before the bitmap it was
	// made from.
	std::unique_ptr<IDrawSurface> own;
	if (surface == nullptr)
	{
		bitmap.reset(new CDIBBitmap(Core::C2DPoint(2, 2), 32));
		own.reset(bitmap->CreateDrawSurface());
		surface = own.get();
		if (surface == nullptr)
			return Core::C2DPoint(0, 0);
	}
	// The font change sits between SaveState and RestoreState; with no font given, the surface's
	// current font measures.
	surface->SaveState();
	if (font != nullptr)
		surface->SetFont(*font);
	const Core::C2DPoint extent = surface->GetTextBoxExtent(text, format, width);
	surface->RestoreState();
	return extent;
}

} // namespace Graphics
} // namespace Pellix
