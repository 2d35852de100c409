// A drawing surface that draws nothing and records each call as one text ("SaveState",
// "ClipToRectangle(12,12,6,6)", "FillRectangle(0,0,3,3)"), so that a test asserts the whole drawing
// sequence at once. It keeps the origin and the clip with their saved states, the last bitmap drawn
// so that its pixels can be read, and the points of every polyline and point set ("DrawPolyline(3)"
// in the log) so that a plot's samples can be checked one by one. Images given a name are logged with
// it, so that a test tells apart the images of a painter: "DrawImage(F, (10,0), (10,0), (40,20))".
#pragma once

#include "Pellix/Graphics/I2DGraphics.h"
#include "Pellix/Graphics/IBitmap.h"
#include "Pellix/Graphics/IDrawSurface.h"
#include "Pellix/Graphics/IImage.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace PellixTest
{

class CRecordingDrawSurface : public virtual Pellix::Graphics::IDrawSurface
{
public:
	typedef Pellix::Core::C2DPoint C2DPoint;
	typedef Pellix::Core::C2DFloatPoint C2DFloatPoint;
	typedef Pellix::Core::C2DRectangle C2DRectangle;
	typedef Pellix::Graphics::CColor CColor;

	// The clip starts as a rectangle larger than any test draws.
	CRecordingDrawSurface() : m_Clip(-100000, -100000, 200000, 200000) {}

	const std::vector<std::string>& GetCalls() const { return m_Calls; }
	// The calls joined with ", "; TakeLog also forgets them.
	std::string GetLog() const
	{
		std::string log;
		for (const std::string& call : m_Calls)
			log += (log.empty() ? "" : ", ") + call;
		return log;
	}
	std::string TakeLog()
	{
		std::string log = GetLog();
		m_Calls.clear();
		m_PointLists.clear();
		return log;
	}
	// The points of each DrawPolyline, DrawPoints, DrawPolylineF and DrawPointsF call, in call order.
	const std::vector<std::vector<C2DFloatPoint>>& GetPointLists() const { return m_PointLists; }
	// Those points as text, the calls apart by " | ": "(0,10) (1,9) | (4,6) (5,5)".
	std::string GetPointsLog() const
	{
		std::string log;
		for (const std::vector<C2DFloatPoint>& points : m_PointLists)
			log += (log.empty() ? "" : " | ") + Text(points);
		return log;
	}
	const Pellix::Graphics::IBitmap* GetLastBitmap() const { return m_LastBitmap; }
	// Also names the clones of the image, which share its native image.
	void NameImage(const Pellix::Graphics::IImage& image, const std::string& name)
	{
		m_ImageNames[image.GetNativeImage()] = name;
	}

	static std::string Text(const C2DPoint& point)
	{
		return "(" + std::to_string(point.x) + "," + std::to_string(point.y) + ")";
	}
	// "(1.5,-2)": the shortest text that reads back as the same floats, in any locale.
	static std::string Text(const C2DFloatPoint& point)
	{
		return "(" + Text(point.x) + "," + Text(point.y) + ")";
	}
	// "(0,7.5) (1,7)".
	static std::string Text(const std::vector<C2DFloatPoint>& points)
	{
		std::string text;
		for (const C2DFloatPoint& point : points)
			text += (text.empty() ? "" : " ") + Text(point);
		return text;
	}
	static std::string Text(float value)
	{
		char text[32];
		const std::to_chars_result end = std::to_chars(text, text + sizeof(text), value);
		return std::string(text, end.ptr);
	}
	static std::string Text(const C2DRectangle& rect)
	{
		return "(" + std::to_string(rect.x) + "," + std::to_string(rect.y) + "," +
		       std::to_string(rect.width) + "," + std::to_string(rect.height) + ")";
	}
	static std::string Text(const CColor& color)
	{
		return "(" + std::to_string(color.r) + "," + std::to_string(color.g) + "," + std::to_string(color.b) +
		       ")";
	}
	// "50x40x32".
	static std::string Text(const Pellix::Graphics::IBitmap& bitmap)
	{
		const C2DPoint size = bitmap.GetSize();
		return std::to_string(size.x) + "x" + std::to_string(size.y) + "x" +
		       std::to_string(bitmap.GetBitsPerPixel());
	}

	CGContextHandle GetNativeContext() const override { return nullptr; }
	void SetPenColor(const CColor& color) override { Record("SetPenColor" + Text(color)); }
	void SetPenStyle(int style) override { Record("SetPenStyle(" + std::to_string(style) + ")"); }
	void DrawLine(const C2DPoint& from, const C2DPoint& to) override
	{
		Record("DrawLine" + Text(from) + Text(to));
	}
	void DrawPolyline(const C2DPoint* points, int count) override
	{
		Record("DrawPolyline(" + std::to_string(count) + ")");
		KeepPoints(points, count);
	}
	void DrawPoint(const C2DPoint& point) override { Record("DrawPoint" + Text(point)); }
	void DrawPoints(const C2DPoint* points, int count) override
	{
		Record("DrawPoints(" + std::to_string(count) + ")");
		KeepPoints(points, count);
	}
	void DrawRectangle(const C2DRectangle& rect) override { Record("DrawRectangle" + Text(rect)); }
	void DrawLineF(const C2DFloatPoint& from, const C2DFloatPoint& to) override
	{
		Record("DrawLineF" + Text(from) + Text(to));
	}
	void DrawPolylineF(const C2DFloatPoint* points, int count) override
	{
		Record("DrawPolylineF(" + std::to_string(count) + ")");
		KeepPoints(points, count);
	}
	void DrawPointF(const C2DFloatPoint& point) override { Record("DrawPointF" + Text(point)); }
	void DrawPointsF(const C2DFloatPoint* points, int count) override
	{
		Record("DrawPointsF(" + std::to_string(count) + ")");
		KeepPoints(points, count);
	}
	void SetFillColor(const CColor& color) override { Record("SetFillColor" + Text(color)); }
	void FillRectangle(const C2DRectangle& rect) override { Record("FillRectangle" + Text(rect)); }
	void DrawImage(const Pellix::Graphics::IImage& image, const C2DPoint& source, const C2DPoint& destination,
	               const C2DPoint& size) override
	{
		Record("DrawImage(" + NameOf(image) + Text(source) + ", " + Text(destination) + ", " + Text(size) +
		       ")");
	}
	void DrawImageWithAlpha(const Pellix::Graphics::IImage& image, const C2DPoint& source,
	                        const C2DPoint& destination, const C2DPoint& size, unsigned char alpha) override
	{
		Record("DrawImageWithAlpha(" + NameOf(image) + Text(source) + ", " + Text(destination) + ", " +
		       Text(size) + ", " + std::to_string(alpha) + ")");
	}
	void DrawImageStretched(const Pellix::Graphics::IImage&, const C2DRectangle& source,
	                        const C2DRectangle& destination) override
	{
		Record("DrawImageStretched(" + Text(source) + ", " + Text(destination) + ")");
	}
	void DrawBitmap(const Pellix::Graphics::IBitmap& bitmap, const C2DPoint& source,
	                const C2DPoint& destination, const C2DPoint& size) override
	{
		m_LastBitmap = &bitmap;
		Record("DrawBitmap(" + Text(bitmap) + ", " + Text(source) + ", " + Text(destination) + ", " +
		       Text(size) + ")");
	}
	void DrawBitmapWithAlpha(const Pellix::Graphics::IBitmap& bitmap, const C2DPoint& source,
	                         const C2DPoint& destination, const C2DPoint& size, unsigned char alpha) override
	{
		m_LastBitmap = &bitmap;
		Record("DrawBitmapWithAlpha(" + Text(bitmap) + ", " + Text(source) + ", " + Text(destination) + ", " +
		       Text(size) + ", " + std::to_string(alpha) + ")");
	}
	void DrawBitmapStretched(const Pellix::Graphics::IBitmap& bitmap, const C2DRectangle& source,
	                         const C2DRectangle& destination) override
	{
		m_LastBitmap = &bitmap;
		Record("DrawBitmapStretched(" + Text(bitmap) + ", " + Text(source) + ", " + Text(destination) + ")");
	}
	void DrawLayer(const Pellix::Graphics::ILayer&, const C2DPoint& position) override
	{
		Record("DrawLayer" + Text(position));
	}
	void DrawLayerWithAlpha(const Pellix::Graphics::ILayer&, const C2DPoint& position,
	                        unsigned char alpha) override
	{
		Record("DrawLayerWithAlpha" + Text(position) + "(" + std::to_string(alpha) + ")");
	}
	void DrawLayerStretched(const Pellix::Graphics::ILayer&, const C2DRectangle& destination) override
	{
		Record("DrawLayerStretched" + Text(destination));
	}
	void DrawText(const char* text, const C2DPoint& position) override
	{
		Record("DrawText(" + std::string(text != nullptr ? text : "") + ")" + Text(position));
	}
	void DrawTextInBox(const char* text, const C2DRectangle& box,
	                   const Pellix::Graphics::CTextFormat&) override
	{
		Record("DrawTextInBox(" + std::string(text != nullptr ? text : "") + ")" + Text(box));
	}
	void SetFont(const Pellix::Graphics::IFont&) override { Record("SetFont"); }
	void SetTransparentTextBackground(bool transparent) override
	{
		Record(std::string("SetTransparentTextBackground(") + (transparent ? "true" : "false") + ")");
	}
	C2DPoint GetTextExtent(const char*) const override { return C2DPoint(0, 0); }
	C2DPoint GetTextBoxExtent(const char*, const Pellix::Graphics::CTextFormat&, int) const override
	{
		return C2DPoint(0, 0);
	}
	void TranslateOrigin(const C2DPoint& offset) override
	{
		Record("TranslateOrigin" + Text(offset));
		// Saturated: painters of huge widgets translate by offsets near the int range.
		m_Origin =
		    C2DPoint(Saturate(int64_t{m_Origin.x} + offset.x), Saturate(int64_t{m_Origin.y} + offset.y));
		m_Clip.x = Saturate(int64_t{m_Clip.x} - offset.x);
		m_Clip.y = Saturate(int64_t{m_Clip.y} - offset.y);
	}
	C2DPoint GetOrigin() const override { return m_Origin; }
	C2DRectangle GetClipRectangle() const override { return m_Clip; }
	void ClipToRectangle(const C2DRectangle& rect) override
	{
		Record("ClipToRectangle" + Text(rect));
		m_Clip = m_Clip.GetIntersection(rect);
	}
	void SaveState() override
	{
		Record("SaveState");
		m_Saved.push_back(SState{m_Origin, m_Clip});
	}
	void RestoreState() override
	{
		Record("RestoreState");
		if (m_Saved.empty())
			return;
		m_Origin = m_Saved.back().origin;
		m_Clip = m_Saved.back().clip;
		m_Saved.pop_back();
	}
	Pellix::Graphics::IBitmap* GetBitmap() override { return nullptr; }
	const Pellix::Graphics::IBitmap* GetConstBitmap() override { return nullptr; }

private:
	struct SState
	{
		C2DPoint origin;
		C2DRectangle clip;
	};

	void Record(const std::string& call) { m_Calls.push_back(call); }
	template <class TPoint> void KeepPoints(const TPoint* points, int count)
	{
		m_PointLists.emplace_back();
		for (int i = 0; i < count; ++i)
			m_PointLists.back().push_back(
			    C2DFloatPoint(static_cast<float>(points[i].x), static_cast<float>(points[i].y)));
	}
	// "F, " for an image named F, nothing for one without a name.
	std::string NameOf(const Pellix::Graphics::IImage& image) const
	{
		const auto name = m_ImageNames.find(image.GetNativeImage());
		return name != m_ImageNames.end() ? name->second + ", " : std::string();
	}
	static int32_t Saturate(int64_t value)
	{
		return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(value, INT32_MIN), INT32_MAX));
	}

	std::vector<std::string> m_Calls;
	std::vector<std::vector<C2DFloatPoint>> m_PointLists;
	std::vector<SState> m_Saved;
	C2DPoint m_Origin;
	C2DRectangle m_Clip;
	const Pellix::Graphics::IBitmap* m_LastBitmap = nullptr;
	std::map<const void*, std::string> m_ImageNames;
};

// The calls a painter makes to draw itself whole (no update region), joined with ", ".
inline std::string DrawingOf(const Pellix::Graphics::I2DGraphics& painter)
{
	CRecordingDrawSurface surface;
	painter.Draw(surface, nullptr);
	return surface.GetLog();
}

} // namespace PellixTest
