// Inside the windowing stand-in: the one look of its controls, drawn through the drawing stand-in
// (filled rectangles, one-unit line segments and text lines) in a view's top-left coordinates. Plain
// shapes in a few flat colours: a test can draw the same with Cairo and compare pixel by pixel. Not
// for callers outside StandIn/AppKit.
#pragma once

#include "StandIn/AppKit/AppKitState.h"
#include "StandIn/AppKit/NSControls.h"
#include "StandIn/CoreGraphics/CGContext.h"

#include <string>

namespace StandIn
{
namespace AppKit
{
namespace Look
{

// Colours, 0xRRGGBB.
constexpr uint32_t kFrame = 0x8C8C8C;
constexpr uint32_t kFace = 0xFAFAFA;
constexpr uint32_t kPressedFace = 0xD0D0D0;
constexpr uint32_t kBoxFace = 0xFFFFFF;
constexpr uint32_t kMark = 0x2A2A2A;
constexpr uint32_t kText = 0x1E1E1E;
// The default button's inner ring, the selected tab's bar.
constexpr uint32_t kAccent = 0x2F5E9E;
// The key view's ring.
constexpr uint32_t kFocus = 0x5E9BE8;
constexpr uint32_t kTabFace = 0xDDDDDD;
constexpr uint32_t kTrack = 0xE2E2E2;
constexpr uint32_t kKnob = 0x9A9A9A;
constexpr uint32_t kTipFace = 0xFFFDE6;
// A disabled control or field draws every part at this opacity: it shows dimmed over what is beneath.
constexpr double kDisabledAlpha = 0.4;

// Sizes, in pixels.
constexpr double kBoxSide = 14.0;
constexpr double kBoxLeft = 2.0;
constexpr double kCaptionGap = 5.0;
constexpr double kRadioCorner = 4.0;
constexpr double kPopUpArrowWidth = 18.0;
constexpr double kTextInset = 6.0;
constexpr double kScrollerMinKnob = 16.0;
constexpr double kScrollerKnobInset = 3.0;
constexpr double kToolTipPadding = 4.0;
// The tool tip's top-left corner below and right of the pointer.
constexpr double kToolTipOffsetX = 0.0;
constexpr double kToolTipOffsetY = 20.0;

// A line of the text in the font (the user-interface font for nil) and the colour (red, green, blue,
// alpha), drawn at the port's text position when draw is set. Its advance width, ascent and descent.
double LayOutLine(const std::string& text, id font, const double (&rgba)[4], CGContextHandle port, bool draw,
                  double& ascent, double& descent);

// The square of a check box or radio button inside a view of the size: kBoxSide, or less in a smaller
// view, at kBoxLeft and centred vertically.
CGDRect BoxRect(double width, double height);

// Drawing into a view while it is focused (inside drawRect:): the current graphics context's port
// with the view's top-left corner at (0, 0), y downwards, and the opacity of a disabled view.
class CPainter
{
public:
	CPainter(id view, bool enabled);
	// Drawing into a port whose current transform already gives top-left coordinates.
	CPainter(CGContextHandle port, double width, double height, bool enabled);
	CPainter(const CPainter&) = delete;
	CPainter& operator=(const CPainter&) = delete;
	~CPainter();

	bool IsValid() const { return m_Port != nullptr; }
	CGContextHandle GetPort() const { return m_Port; }
	double GetWidth() const { return m_Width; }
	double GetHeight() const { return m_Height; }

	void Fill(const CGDRect& rect, uint32_t color);
	// A ring of the thickness along the inside of the rectangle.
	void Ring(const CGDRect& rect, double thickness, uint32_t color);
	// One-unit lines through the points as a polyline.
	void Polyline(const CGDPoint* points, size_t count, uint32_t color);
	// The advance width of the text in the font (the user-interface font for nil).
	double TextWidth(const std::string& text, id font);
	// The text on one line from x, centred vertically on centreY.
	void Text(const std::string& text, id font, double x, double centreY, uint32_t color);

private:
	void Begin(bool enabled);

	CGContextHandle m_Port = nullptr;
	double m_Width = 0.0;
	double m_Height = 0.0;
};

// The parts of the look, in the painter's coordinates.
void PushBezel(CPainter& painter, const CGDRect& rect, bool pressed, bool isDefault);
// state: NSOffState, NSOnState or NSMixedState.
void CheckBox(CPainter& painter, const CGDRect& box, NSInteger state);
void RadioButton(CPainter& painter, const CGDRect& box, NSInteger state);
void PopUpArrow(CPainter& painter, const CGDRect& rect);
void FocusRing(CPainter& painter, const CGDRect& rect);
// A text that the rectangle shows: centred in it, or from its left edge plus kTextInset.
void Caption(CPainter& painter, const std::string& text, id font, const CGDRect& rect, bool centred);

// Whether the view is the key window's key view: its first responder, or the field that the first
// responder edits.
bool IsKeyView(id view);
// Marks the part of the view that shows for drawing; nothing outside a window.
void Redraw(id view);
// The view that shows a responder's focus: the field a field editor edits, the responder itself when
// it is a view, else nil.
id FocusViewOf(id responder);

} // namespace Look
} // namespace AppKit
} // namespace StandIn
