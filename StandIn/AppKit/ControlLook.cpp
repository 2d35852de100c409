/*
 * Draws the one look of the controls into a Core Graphics port. CPainter prepares the port with
 * top-left coordinates, an upright text matrix, a clip to the view and the disabled opacity, and
 * its destructor restores the saved state, so a painter lives for one drawing pass. Its primitives
 * fill rectangles, build rings from four fills and stroke polylines, with colours given as
 * 0xRRGGBB. Text goes through LayOutLine, which builds a Core Text line both to measure and to
 * draw. The free functions build bezels, boxes, radio buttons, arrows, focus rings and captions
 * from these primitives, and the last helpers find the focused view and mark views for redrawing.
 */
#include "StandIn/AppKit/ControlLook.h"

#include "StandIn/CoreFoundation/CFDictionary.h"
#include "StandIn/CoreFoundation/CFString.h"
#include "StandIn/CoreGraphics/CGColor.h"
#include "StandIn/CoreGraphics/CGDrawing.h"
#include "StandIn/CoreGraphics/CGText.h"
#include "StandIn/CoreText/CTFont.h"
#include "StandIn/CoreText/CTLine.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace StandIn
{
namespace AppKit
{
namespace Look
{

namespace
{
double Channel(uint32_t color, int shift)
{
	// One 8-bit channel as a fraction in 0..1: for 0x8C8C8C with shift 16, 0x8C is 140, and 140 /
	// 255 is about 0.549.
	return ((color >> shift) & 0xFF) / 255.0;
}

} // namespace

double LayOutLine(const std::string& text, id font, const double (&rgba)[4], CGContextHandle port, bool draw,
                  double& ascent, double& descent)
{
	CFDictionaryHandle attributes = CFDictionaryCreateMutable();
	if (CTFontHandle ctFont = CTAsFont(font))
		CFDictionarySetValue(attributes, kCTFontAttributeName, ctFont);
	CGColorHandle color = CGColorCreateGenericRGB(rgba[0], rgba[1], rgba[2], rgba[3]);
	CFDictionarySetValue(attributes, kCTForegroundColorAttributeName, color);
	CFStringHandle string = CFStringCreateWithCString(text.c_str());
	CFAttributedStringHandle attributed = CFAttributedStringCreate(string, attributes);
	CTLineHandle line = CTLineCreateWithAttributedString(attributed);
	// Zeroed first, so a line that could not be made reports zero ascent and descent instead of
	// the caller's old values.
	ascent = descent = 0.0;
	// The typographic bounds call returns the advance width and fills in ascent and descent.
	const double width = line != nullptr ? CTLineGetTypographicBounds(line, &ascent, &descent, nullptr) : 0.0;
	if (draw && line != nullptr)
		CTLineDraw(line, port);
	// Everything made above is released in the reverse order of its making, so the caller keeps
	// nothing.
	CFRelease(line);
	CFRelease(attributed);
	CFRelease(string);
	CGColorRelease(color);
	CFRelease(attributes);
	return width;
}

CGDRect BoxRect(double width, double height)
{
	// The side shrinks to leave kBoxLeft on both sides of the shorter dimension and never goes
	// below zero: a 100 by 10 view gives min(14, 10 - 4) = 6, placed at (2, floor(4 / 2) = 2).
	const double side = std::max(0.0, std::min(kBoxSide, std::min(width, height) - 2.0 * kBoxLeft));
	return CGDRectMake(kBoxLeft, std::floor((height - side) / 2.0), side, side);
}

CPainter::CPainter(id view, bool enabled)
{
	id context = msg<id>(Classes().m_GraphicsContext, sel_registerName("currentContext"));
	// Without a current context or port, m_Port stays null: Begin is skipped, the destructor
	// restores nothing, and IsValid reports false.
	m_Port = context != nullptr ? msg<CGContextHandle>(context, sel_registerName("graphicsPort")) : nullptr;
	if (m_Port == nullptr)
		return;
	const NSSize size = ViewState(view).m_Frame.size;
	m_Width = size.width;
	m_Height = size.height;
	// The state is saved before the flip, so the destructor's restore also undoes the transform,
	// clip, text matrix and alpha.
	CGContextSaveGState(m_Port);
	// An unflipped view has its origin at the bottom left. Translating by the height and negating
	// y puts (0, 0) at the top left: with a height of 20, y = 0 lands on the old y = 20.
	if (msg<BOOL>(view, Sel().isFlipped) == NO)
	{
		CGContextTranslateCTM(m_Port, 0.0, m_Height);
		CGContextScaleCTM(m_Port, 1.0, -1.0);
	}
	Begin(enabled);
}

CPainter::CPainter(CGContextHandle port, double width, double height, bool enabled)
    : m_Port(port), m_Width(width), m_Height(height)
{
	if (m_Port == nullptr)
		return;
	CGContextSaveGState(m_Port);
	Begin(enabled);
}

void CPainter::Begin(bool enabled)
{
	// Text runs downwards with the rest of the drawing.
	CGDTransform textMatrix;
	// Negating the text matrix's y cancels the flipped coordinates, so glyphs stand upright.
	textMatrix.d = -1.0;
	CGContextSetTextMatrix(m_Port, textMatrix);
	CGContextClipToRect(m_Port, CGDRectMake(0.0, 0.0, m_Width, m_Height));
	// The alpha applies to every later fill, stroke and text, so the whole control dims evenly.
	if (!enabled)
		CGContextSetAlpha(m_Port, kDisabledAlpha);
}

CPainter::~CPainter()
{
	// Only a painter that saved the state restores it, which keeps each save and restore paired.
	if (m_Port != nullptr)
		CGContextRestoreGState(m_Port);
}

void CPainter::Fill(const CGDRect& rect, uint32_t color)
{
	CGContextSetRGBFillColor(m_Port, Channel(color, 16), Channel(color, 8), Channel(color, 0), 1.0);
	CGContextFillRect(m_Port, rect);
}

void CPainter::Ring(const CGDRect& rect, double thickness, uint32_t color)
{
	// The thickness is capped at half the shorter side so that opposite bands never overlap: a 10
	// by 3 rectangle with a thickness of 2 uses 1.5. An empty or NaN size fails the test and draws
	// nothing.
	const double t = std::min(thickness, std::min(rect.width, rect.height) / 2.0);
	if (!(t > 0.0))
		return;
	// The top and bottom bands span the full width, and the side bands fill only the height
	// between them, so no pixel is painted twice.
	Fill(CGDRectMake(rect.x, rect.y, rect.width, t), color);
	Fill(CGDRectMake(rect.x, rect.y + rect.height - t, rect.width, t), color);
	Fill(CGDRectMake(rect.x, rect.y + t, t, rect.height - 2.0 * t), color);
	Fill(CGDRectMake(rect.x + rect.width - t, rect.y + t, t, rect.height - 2.0 * t), color);
}

void CPainter::Polyline(const CGDPoint* points, size_t count, uint32_t color)
{
	CGContextSetRGBStrokeColor(m_Port, Channel(color, 16), Channel(color, 8), Channel(color, 0), 1.0);
	// One stroke of all the segments: where two meet, the pixel is covered once.
	std::vector<CGDPoint> segments;
	// Writing i + 1 < count avoids underflow when count is zero. Three points give the pairs 0-1
	// and 1-2; fewer than two points give no segments.
	for (size_t i = 0; i + 1 < count; ++i)
	{
		segments.push_back(points[i]);
		segments.push_back(points[i + 1]);
	}
	CGContextStrokeLineSegments(m_Port, segments.data(), segments.size());
}

double CPainter::TextWidth(const std::string& text, id font)
{
	// This call only measures, so the colour does not affect the result.
	const double rgba[4] = {Channel(kText, 16), Channel(kText, 8), Channel(kText, 0), 1.0};
	double ascent = 0.0, descent = 0.0;
	return LayOutLine(text, font, rgba, m_Port, false, ascent, descent);
}

void CPainter::Text(const std::string& text, id font, double x, double centreY, uint32_t color)
{
	if (text.empty())
		return;
	const double rgba[4] = {Channel(color, 16), Channel(color, 8), Channel(color, 0), 1.0};
	double ascent = 0.0, descent = 0.0;
	// The first pass only measures, because the baseline has to be known before the text position
	// is set for the drawing pass.
	LayOutLine(text, font, rgba, m_Port, false, ascent, descent);
	// With y pointing down, the line's top is centreY - (ascent + descent) / 2 and the baseline is
	// ascent below it: centreY 10, ascent 9 and descent 3 give 10 - 6 + 9 = 13.
	CGContextSetTextPosition(m_Port, x, std::round(centreY - (ascent + descent) / 2.0 + ascent));
	LayOutLine(text, font, rgba, m_Port, true, ascent, descent);
}

void PushBezel(CPainter& painter, const CGDRect& rect, bool pressed, bool isDefault)
{
	// The face goes first so the frame and the default ring, one pixel inside the frame, are drawn
	// over it.
	painter.Fill(rect, pressed ? kPressedFace : kFace);
	painter.Ring(rect, 1.0, kFrame);
	if (isDefault)
		painter.Ring(CGDRectMake(rect.x + 1.0, rect.y + 1.0, rect.width - 2.0, rect.height - 2.0), 1.0, kAccent);
}

void CheckBox(CPainter& painter, const CGDRect& box, NSInteger state)
{
	painter.Fill(box, kBoxFace);
	painter.Ring(box, 1.0, kFrame);
	const double s = box.width;
	// The mixed mark is a 2-pixel bar inset by 3 on each side: a box of 14 gives (x + 3, y + 6, 8,
	// 2).
	if (state == NSMixedState)
		painter.Fill(CGDRectMake(box.x + 3.0, box.y + std::floor(s / 2.0) - 1.0, s - 6.0, 2.0), kMark);
	else if (state == NSOnState)
	{
		// A tick two lines thick: the same polyline one pixel lower.
		for (double dy : {0.0, 1.0})
		{
			// For s = 14, the tick runs through (3, 6), (5.6, 10) and (11, 3) relative to the box.
			const CGDPoint tick[] = {{box.x + 3.0, box.y + s / 2.0 - 1.0 + dy},
			                         {box.x + s * 0.4, box.y + s - 4.0 + dy},
			                         {box.x + s - 3.0, box.y + 3.0 + dy}};
			painter.Polyline(tick, 3, kMark);
		}
	}
}

void RadioButton(CPainter& painter, const CGDRect& box, NSInteger state)
{
	// An octagon through pixel centres, its dot a square.
	const double c = std::min(kRadioCorner, box.width / 3.0);
	// The half-pixel offset puts the one-unit lines through pixel centres, so each edge covers
	// whole pixels.
	const double x0 = box.x + 0.5, y0 = box.y + 0.5;
	const double x1 = box.x + box.width - 0.5, y1 = box.y + box.height - 0.5;
	const CGDPoint outline[] = {{x0 + c, y0}, {x1 - c, y0}, {x1, y0 + c}, {x1, y1 - c}, {x1 - c, y1},
	                            {x0 + c, y1}, {x0, y1 - c}, {x0, y0 + c}, {x0 + c, y0}};
	painter.Polyline(outline, sizeof outline / sizeof outline[0], kFrame);
	if (state != NSOffState)
	{
		// For a box of 14, on gives a 7 by 7 dot at offset 3, and mixed gives a 5 by 2 bar at
		// offset (4, 6).
		const double dot = std::floor(box.width / 2.0) - (state == NSMixedState ? 2.0 : 0.0);
		const double x = box.x + std::floor((box.width - dot) / 2.0);
		const double y = box.y + std::floor((box.height - (state == NSMixedState ? 2.0 : dot)) / 2.0);
		painter.Fill(CGDRectMake(x, y, dot, state == NSMixedState ? 2.0 : dot), kMark);
	}
}

void PopUpArrow(CPainter& painter, const CGDRect& rect)
{
	const double area = std::min(kPopUpArrowWidth, rect.width);
	const double left = rect.x + rect.width - area;
	// A one-pixel separator at the arrow area's left edge, inset by 3 at the top and bottom, with
	// its height kept from going negative.
	painter.Fill(CGDRectMake(left, rect.y + 3.0, 1.0, std::max(0.0, rect.height - 6.0)), kFrame);
	// Rows of 7, 5, 3 and 1 pixels: a triangle pointing down.
	const double centreX = left + std::floor(area / 2.0);
	// The four rows are centred vertically: a height of 22 gives top = y + 9, and an area of 18
	// gives centreX = left + 9.
	const double top = rect.y + std::floor((rect.height - 4.0) / 2.0);
	for (int row = 0; row < 4; ++row)
	{
		const double half = 3.0 - row;
		painter.Fill(CGDRectMake(centreX - half, top + row, 2.0 * half + 1.0, 1.0), kMark);
	}
}

void FocusRing(CPainter& painter, const CGDRect& rect)
{
	painter.Ring(rect, 1.0, kFocus);
}

void Caption(CPainter& painter, const std::string& text, id font, const CGDRect& rect, bool centred)
{
	if (text.empty())
		return;
	// A centred caption is rounded to a whole pixel: a width of 100 and a text width of 37 give
	// round(31.5) = 32.
	const double x = centred ? rect.x + std::round((rect.width - painter.TextWidth(text, font)) / 2.0)
	                         : rect.x + kTextInset;
	painter.Text(text, font, x, rect.y + rect.height / 2.0, kText);
}

bool IsKeyView(id view)
{
	id window = ViewState(view).m_Window;
	// A view outside any window, or in a window that is not key, is never the key view.
	if (window == nullptr || App().m_KeyWindow != window)
		return false;
	return FocusViewOf(WindowState(window).m_FirstResponder) == view;
}

void Redraw(id view)
{
	// A view outside a window has nothing to mark; the area is passed in the window's base
	// coordinates.
	if (id window = ViewState(view).m_Window)
		InvalidateWindow(window, VisibleRectInBase(view));
}

id FocusViewOf(id responder)
{
	// The field editor is checked first, so focus shows on the field being edited rather than on
	// the editor itself.
	if (id field = FieldEditorClient(responder))
		return field;
	return IsView(responder) ? responder : nullptr;
}

} // namespace Look
} // namespace AppKit
} // namespace StandIn
