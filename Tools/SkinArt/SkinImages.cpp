/*
 * Draws the default skin's images into CRaster buffers and writes them as PNG files. Each entry of
 * the table in GetImages pairs an image's name and frame layout with a drawing function.
 * GetImageParams copies the layouts out once, and DrawImagePNG finds an entry by name, draws it
 * and encodes it. WriteSkinImages walks the list in order and stops at the first failure. Strip
 * images stack their frames vertically, and each drawing routine offsets its shapes by the frame's
 * top row.
 */
#include "Tools/SkinArt/SkinImages.h"

#include "Tools/SkinArt/CRaster.h"
#include "Tools/SkinArt/OutputFile.h"
#include "Tools/SkinArt/PNGEncoding.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Tools
{
namespace SkinArt
{

namespace
{

constexpr float kPi = 3.14159265358979f;
// The knob's travel: 135 degrees either side of twelve o'clock.
constexpr float kKnobSweep = 0.75f * kPi;
constexpr int kKnobFrames = 64;
// An odd count: the middle frame shows the centre of a bipolar knob exactly.
constexpr int kBipolarKnobFrames = 65;
// Thirty-one frames give every lit count from 0 to 30 segments.
constexpr int kMeterFrames = 31;
// The height of one meter frame in pixels; DrawMeter lays its 30 segments on a 4 px pitch inside
// it.
constexpr float kMeterHeight = 122.0f;
constexpr int kGridLineHeight = 192;

// Panel colours.
const SColor kFace = Rgb(0x23262B);
const SColor kFaceLight = Rgb(0x2C3036);
const SColor kPanel = Rgb(0x1A1D21);
const SColor kPanelEdge = Rgb(0x3A3F47);
const SColor kPlot = Rgb(0x101215);
const SColor kMidAccent = Rgb(0x3FC1B0);
const SColor kSideAccent = Rgb(0xE8A33D);
const SColor kGlobalAccent = Rgb(0x6C9EE8);
// The response graph's lines, the same as the grid the skin draws over the plot.
const SColor kGridLine = Rgb(0x3A4656);

// A rectangle in pixels, given by its top-left corner and size, with y growing downward.
struct SRect
{
	float x, y, w, h;
};

// The panels leave 12 px gaps: 12 + 740 + 12 = 764, and 12 + 482 + 12 = 506.
const SRect kHeader{0, 0, 1000, 40};
const SRect kGraph{12, 50, 740, 230};
const SRect kGlobal{764, 50, 224, 230};
const SRect kMid{12, 292, 482, 336};
const SRect kSide{506, 292, 482, 336};

// Fills a rounded rectangle through its signed distance. Fill only visits pixels in the
// rectangle's bounds widened by 2 px on each side and truncated to ints.
void FillRect(CRaster& raster, const SRect& r, float radius, const CRaster::TPaint& paint)
{
	raster.Fill([&](float x, float y) { return RoundRectDistance(x, y, r.x, r.y, r.w, r.h, radius); }, paint,
	            static_cast<int>(r.x) - 2, static_cast<int>(r.y) - 2, static_cast<int>(r.x + r.w) + 2,
	            static_cast<int>(r.y + r.h) + 2);
}

// The lambda captures color by reference, which holds because Fill finishes before this returns.
void FillRect(CRaster& raster, const SRect& r, float radius, const SColor& color)
{
	FillRect(raster, r, radius, [&color](float, float) { return color; });
}

// A panel: a one-pixel edge around a darker face, and a coloured stripe on top when given.
void DrawPanel(CRaster& raster, const SRect& r, const SColor* stripe)
{
	// The shadow is the panel moved 1 px right and 2 px down at 35% black. It is drawn first, so
	// the edge fill covers all of it but the offset.
	FillRect(raster, {r.x + 1, r.y + 2, r.w, r.h}, 5, Rgb(0x000000, 0.35f));
	FillRect(raster, r, 5, kPanelEdge);
	// (y - r.y) / r.h runs from 0 at the panel top to 1 at its bottom, so the face darkens from
	// 0x20242A to kPanel.
	FillRect(raster, {r.x + 1, r.y + 1, r.w - 2, r.h - 2}, 4, [&r](float, float y) {
		return Mix(Rgb(0x20242A), kPanel, (y - r.y) / r.h);
	});
	if (stripe != nullptr)
		FillRect(raster, {r.x + 1, r.y + 1, r.w - 2, 4}, 2, *stripe);
}

CRaster DrawBackground()
{
	CRaster raster(1000, 640);
	// Layers paint in call order, and each later fill covers the earlier ones.
	FillRect(raster, {0, 0, 1000, 640}, 0, [](float, float y) { return Mix(kFaceLight, kFace, y / 640.0f); });
	FillRect(raster, kHeader, 0, [](float, float y) { return Mix(Rgb(0x30343B), Rgb(0x1B1E22), y / 40.0f); });
	FillRect(raster, {0, 39, 1000, 1}, 0, Rgb(0x4A5059));
	DrawPanel(raster, kGraph, nullptr);
	// The plot area: flat and dark, so that the graph's grid and curves read on it.
	FillRect(raster, {kGraph.x + 1, kGraph.y + 1, kGraph.w - 2, kGraph.h - 2}, 4, kPlot);
	DrawPanel(raster, kGlobal, &kGlobalAccent);
	DrawPanel(raster, kMid, &kMidAccent);
	DrawPanel(raster, kSide, &kSideAccent);
	return raster;
}

// One knob frame at position p in [0, 1]. A bipolar knob's arc runs from twelve o'clock to the
// pointer, so that its centre value shows no arc at all.
void DrawKnob(CRaster& raster, int top, float p, const SColor& accent, bool bipolar)
{
	// The centre is the middle of a 48x48 frame starting at row 'top'. Every fill is limited to
	// rows top to top + 48, so no shape spills into the neighbouring frames.
	const float cx = 24.0f;
	const float cy = static_cast<float>(top) + 24.0f;
	const int y0 = top;
	const int y1 = top + 48;
	raster.Fill([&](float x, float y) { return CircleDistance(x, y, cx, cy + 1.0f, 15.5f); }, Rgb(0x000000, 0.5f), 0,
	            y0, 48, y1);
	raster.Fill([&](float x, float y) { return CircleDistance(x, y, cx, cy, 15.0f); },
	            [&](float x, float y) {
		            // Lit from the upper left.
		            const float d = std::hypot(x - (cx - 5.0f), y - (cy - 6.0f)) / 24.0f;
		            return Mix(Rgb(0x5A6069), Rgb(0x25282D), d);
	            },
	            0, y0, 48, y1);
	// The absolute distance to a circle of radius 14.5, minus 0.5, gives a ring 1 px wide: the
	// body's dark rim.
	raster.Fill([&](float x, float y) { return std::fabs(CircleDistance(x, y, cx, cy, 14.5f)) - 0.5f; },
	            Rgb(0x15171A, 0.8f), 0, y0, 48, y1);
	// The grey track covers the whole sweep at radius 20, and the value arc is drawn over it.
	raster.Fill([&](float x, float y) { return ArcDistance(x, y, cx, cy, 20.0f, -kKnobSweep, kKnobSweep, 3.0f); },
	            Rgb(0x3A3F47), 0, y0, 48, y1);
	// Maps p in [0, 1] to -135..+135 degrees in radians; p = 0.5 gives 0, which is straight up.
	const float angle = -kKnobSweep + 2.0f * kKnobSweep * p;
	// A bipolar arc spans from 0 to the angle in either order. For example, p = 0.25 gives -67.5
	// degrees and an arc from -67.5 to 0. A unipolar arc always starts at -135.
	const float from = bipolar ? std::min(angle, 0.0f) : -kKnobSweep;
	const float to = bipolar ? std::max(angle, 0.0f) : angle;
	// Where the value arc has no length it is empty, not a dot.
	if (to - from > 1e-4f)
		raster.Fill([&](float x, float y) { return ArcDistance(x, y, cx, cy, 20.0f, from, to, 3.0f); }, accent, 0,
		            y0, 48, y1);
	// Angle 0 points up: sin gives x and -cos gives y because y grows downward. The pointer runs
	// from radius 5 to radius 12.5.
	const float sx = std::sin(angle);
	const float sy = -std::cos(angle);
	raster.Fill([&](float x, float y) {
		return SegmentDistance(x, y, cx + 5.0f * sx, cy + 5.0f * sy, cx + 12.5f * sx, cy + 12.5f * sy, 2.5f);
	}, Rgb(0xF2F2F2), 0, y0, 48, y1);
}

CRaster DrawKnobStrip(const SColor& accent, bool bipolar)
{
	// Dividing by frames - 1 makes the first frame 0 and the last exactly 1. With 65 frames, frame
	// 32 is 32 / 64 = 0.5, the centre.
	const int frames = bipolar ? kBipolarKnobFrames : kKnobFrames;
	CRaster raster(48, 48 * frames);
	for (int frame = 0; frame < frames; ++frame)
		DrawKnob(raster, frame * 48, static_cast<float>(frame) / static_cast<float>(frames - 1), accent, bipolar);
	return raster;
}

// One vertical line of the response graph's frequency grid, as tall as the plot.
CRaster DrawGridLine()
{
	CRaster raster(1, kGridLineHeight);
	FillRect(raster, {0, 0, 1, static_cast<float>(kGridLineHeight)}, 0, kGridLine);
	return raster;
}

// Two 18 px frames in a 32x36 raster. Frame 0 is off with the thumb at x 9, and frame 1 is on with
// it at x 23. Hover only brightens the thumb.
CRaster DrawSwitchStrip(bool hover)
{
	CRaster raster(32, 36);
	for (int frame = 0; frame < 2; ++frame)
	{
		const bool on = frame == 1;
		const float top = static_cast<float>(frame * 18);
		const SRect track{2, top + 2, 28, 14};
		// The outer track fill serves as a border. The inner fill, inset by 0.5 with radius 6.5,
		// lays the vertical gradient over it.
		FillRect(raster, track, 7, on ? Rgb(0x3FA36B) : Rgb(0x2A2E34));
		FillRect(raster, {track.x + 0.5f, track.y + 0.5f, track.w - 1, track.h - 1}, 6.5f, [&](float x, float y) {
			(void)x;
			const SColor base = on ? Rgb(0x4CC27F) : Rgb(0x3A3F47);
			return Mix(base, on ? Rgb(0x2F8656) : Rgb(0x24272C), (y - track.y) / track.h);
		});
		const float knobX = on ? 23.0f : 9.0f;
		const SColor knob = hover ? Rgb(0xFFFFFF) : Rgb(0xD8DADD);
		raster.Fill([&](float x, float y) { return CircleDistance(x, y, knobX, top + 9.0f, 5.5f); }, knob, 0,
		            static_cast<int>(top), 32, static_cast<int>(top) + 18);
	}
	return raster;
}

enum EButtonState
{
	kButtonNormal,
	kButtonHover,
	kButtonPushed,
	kButtonDisabled
};

// An edge fill and a face inset by 1 px. Only hover changes the edge colour, and disabled dims it.
// Pushed reverses the gradient, so its top is darker than its bottom.
CRaster DrawButton(EButtonState state)
{
	CRaster raster(80, 22);
	const SRect outer{0.5f, 0.5f, 79, 21};
	const SColor edge = state == kButtonHover ? Rgb(0x7A8390) : Rgb(0x4A5059);
	FillRect(raster, outer, 4, state == kButtonDisabled ? Rgb(0x34373C) : edge);
	SColor top = Rgb(0x454A52);
	SColor bottom = Rgb(0x30343A);
	if (state == kButtonHover)
	{
		top = Rgb(0x4F555E);
		bottom = Rgb(0x383C43);
	}
	else if (state == kButtonPushed)
	{
		top = Rgb(0x24272C);
		bottom = Rgb(0x2E3238);
	}
	else if (state == kButtonDisabled)
	{
		top = Rgb(0x2C2F34);
		bottom = Rgb(0x2A2D31);
	}
	FillRect(raster, {1.5f, 1.5f, 77, 19}, 3, [&](float, float y) { return Mix(top, bottom, (y - 1.5f) / 19.0f); });
	return raster;
}

// A segmented bar: 'lit' of the 30 segments, counted from the bottom or, for a reduction, from the top.
void DrawMeter(CRaster& raster, int top, int lit, bool fromTop)
{
	// One segment fewer than frames, since frame 0 lights none.
	const int segments = kMeterFrames - 1;
	FillRect(raster, {0, static_cast<float>(top), 10, kMeterHeight}, 2, Rgb(0x0C0D0F));
	for (int i = 0; i < segments; ++i)
	{
		// Segment i counted from the bottom: 3 px high on a 4 px pitch, on whole pixels so that
		// its edges stay sharp, with a pixel of margin at both ends of the frame.
		const float y = static_cast<float>(top) + 117.0f - 4.0f * static_cast<float>(i);
		const int fromBottom = i;
		// For a reduction meter the index counts from the top. With lit = 3, the segments at i =
		// 27..29 get index 2..0 and light up.
		const int index = fromTop ? segments - 1 - i : i;
		const bool on = index < lit;
		SColor color;
		// The colour follows the segment's height, not the lit count: green below 21, yellow from
		// 21, and red for 27 to 29. Reductions are amber throughout.
		if (fromTop)
			color = Rgb(0xE8A33D);
		else if (fromBottom >= 27)
			color = Rgb(0xE5484D);
		else if (fromBottom >= 21)
			color = Rgb(0xE5C84D);
		else
			color = Rgb(0x4CC27F);
		// Unlit segments keep 18% of their colour over a dark base, so the whole scale stays
		// visible.
		if (!on)
			color = Mix(Rgb(0x1A1C1F), color, 0.18f);
		FillRect(raster, {2, y, 6, 3}, 0.5f, color);
	}
}

CRaster DrawMeterStrip(bool fromTop)
{
	CRaster raster(10, static_cast<int>(kMeterHeight) * kMeterFrames);
	for (int frame = 0; frame < kMeterFrames; ++frame)
		DrawMeter(raster, frame * static_cast<int>(kMeterHeight), fromTop ? kMeterFrames - 1 - frame : frame, fromTop);
	return raster;
}

CRaster DrawClipStrip()
{
	// Each of the two 14x14 frames has a dark socket of radius 6 and a lamp of radius 4.5.
	CRaster raster(14, 28);
	for (int frame = 0; frame < 2; ++frame)
	{
		const float cy = static_cast<float>(frame * 14) + 7.0f;
		raster.Fill([&](float x, float y) { return CircleDistance(x, y, 7.0f, cy, 6.0f); }, Rgb(0x0C0D0F), 0,
		            frame * 14, 14, frame * 14 + 14);
		const SColor light = frame == 1 ? Rgb(0xFF4D52) : Rgb(0x4A2224);
		raster.Fill([&](float x, float y) { return CircleDistance(x, y, 7.0f, cy, 4.5f); },
		            [&](float x, float y) {
			            // The highlight sits up and left of the centre, at (5.5, cy - 1.5). It is
			            // mixed with 45% white when on and 10% when off, and it fades to the plain
			            // colour 4.5 px away.
			            return Mix(Mix(light, Rgb(0xFFFFFF), frame == 1 ? 0.45f : 0.1f), light,
			                       std::hypot(x - 5.5f, y - (cy - 1.5f)) / 4.5f);
		            },
		            0, frame * 14, 14, frame * 14 + 14);
	}
	return raster;
}

struct SImage
{
	SImageParams m_Params;
	std::function<CRaster()> m_Draw;
};

const std::vector<SImage>& GetImages()
{
	// Built once, on first use. The order here is the order of GetImageParams and of the files
	// written. The frame counts use the same constants as the strip drawers, so both stay in step.
	static const std::vector<SImage> s_Images = {
	    {{"background.png", 1000, 640, 1}, DrawBackground},
	    {{"knob_mid.png", 48, 48, kKnobFrames}, [] { return DrawKnobStrip(kMidAccent, false); }},
	    {{"knob_side.png", 48, 48, kKnobFrames}, [] { return DrawKnobStrip(kSideAccent, false); }},
	    {{"knob_global.png", 48, 48, kKnobFrames}, [] { return DrawKnobStrip(kGlobalAccent, false); }},
	    {{"knob_mid_bipolar.png", 48, 48, kBipolarKnobFrames}, [] { return DrawKnobStrip(kMidAccent, true); }},
	    {{"knob_side_bipolar.png", 48, 48, kBipolarKnobFrames}, [] { return DrawKnobStrip(kSideAccent, true); }},
	    {{"knob_global_bipolar.png", 48, 48, kBipolarKnobFrames},
	     [] { return DrawKnobStrip(kGlobalAccent, true); }},
	    {{"switch.png", 32, 18, 2}, [] { return DrawSwitchStrip(false); }},
	    {{"switch_hover.png", 32, 18, 2}, [] { return DrawSwitchStrip(true); }},
	    {{"button.png", 80, 22, 1}, [] { return DrawButton(kButtonNormal); }},
	    {{"button_hover.png", 80, 22, 1}, [] { return DrawButton(kButtonHover); }},
	    {{"button_pushed.png", 80, 22, 1}, [] { return DrawButton(kButtonPushed); }},
	    {{"button_disabled.png", 80, 22, 1}, [] { return DrawButton(kButtonDisabled); }},
	    {{"meter.png", 10, 122, kMeterFrames}, [] { return DrawMeterStrip(false); }},
	    {{"meter_gr.png", 10, 122, kMeterFrames}, [] { return DrawMeterStrip(true); }},
	    {{"clip.png", 14, 14, 2}, DrawClipStrip},
	    {{"grid_line.png", 1, kGridLineHeight, 1}, DrawGridLine},
	};
	return s_Images;
}

} // namespace

const std::vector<SImageParams>& GetImageParams()
{
	// Copied once from the table, so callers get the layouts without the draw functions.
	static const std::vector<SImageParams> s_Params = [] {
		std::vector<SImageParams> list;
		for (const SImage& image : GetImages())
			list.push_back(image.m_Params);
		return list;
	}();
	return s_Params;
}

std::vector<uint8_t> DrawImagePNG(const std::string& name)
{
	for (const SImage& image : GetImages())
	{
		// The C string name is compared by content against the std::string.
		if (name != image.m_Params.m_Name)
			continue;
		// The image is drawn afresh on each call; nothing is cached.
		const CRaster raster = image.m_Draw();
		return EncodePNG(raster.GetWidth(), raster.GetHeight(), raster.ToRGBA8());
	}
	return {};
}

bool WriteSkinImages(const std::string& folder, std::string& error)
{
	if (!MakeFolders(folder, error))
		return false;
	for (const SImageParams& params : GetImageParams())
	{
		const std::vector<uint8_t> png = DrawImagePNG(params.m_Name);
		// Every listed name is found, so an empty result here means encoding failed.
		if (png.empty())
		{
			error = std::string("cannot encode '") + params.m_Name + "'";
			return false;
		}
		// Unchanged images keep their files. Images written before a later failure stay written.
		if (!WriteFileIfChanged(folder + "/" + params.m_Name, std::string(png.begin(), png.end()), error))
			return false;
	}
	return true;
}

} // namespace SkinArt
} // namespace Tools
