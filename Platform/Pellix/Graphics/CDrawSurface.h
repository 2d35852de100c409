// The platform drawing surface: the drawing interface on a 2-D drawing context. Lines and points are
// stroked one-pixel segments through pixel centres, rectangles are filled through the context, and
// origin, clip and saved states are the context's own. The software surfaces derive from it.
#pragma once

#include "Pellix/Graphics/IDrawSurface.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <stack>
#include <vector>

namespace Pellix
{
namespace Graphics
{

class CBitmapAdapter;

class CDrawSurface : public virtual IAdaptedDrawSurface
{
public:
	// Takes over the caller's reference to the context (which may be null).
	explicit CDrawSurface(CGContextHandle context);
	CDrawSurface(const CDrawSurface&) = delete;
	CDrawSurface& operator=(const CDrawSurface&) = delete;
	~CDrawSurface() override;

	CGContextHandle GetNativeContext() const override;
	void SetPenColor(const CColor& color) override;
	void SetPenStyle(int style) override;
	void DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) override;
	void DrawPolyline(const Core::C2DPoint* points, int count) override;
	// Strokes the right half of the pixel: (x + 1, y + 0.5) to (x + 0.5, y + 0.5).
	void DrawPoint(const Core::C2DPoint& point) override;
	// Through DrawPoint: a zero-length segment would paint nothing.
	void DrawPoints(const Core::C2DPoint* points, int count) override;
	void DrawRectangle(const Core::C2DRectangle& rect) override;
	void DrawLineF(const Core::C2DFloatPoint& from, const Core::C2DFloatPoint& to) override;
	void DrawPolylineF(const Core::C2DFloatPoint* points, int count) override;
	void DrawPointF(const Core::C2DFloatPoint& point) override;
	void DrawPointsF(const Core::C2DFloatPoint* points, int count) override;
	void SetFillColor(const CColor& color) override;
	void FillRectangle(const Core::C2DRectangle& rect) override;
	// Images, bitmaps and layers are drawn unscaled with a local flip (the context is top-left, images
	// are y-up); the stretched forms scale into the destination.
	void DrawImage(const IImage& image, const Core::C2DPoint& sourcePosition, const Core::C2DPoint& destination,
	               const Core::C2DPoint& size) override;
	void DrawImageWithAlpha(const IImage& image, const Core::C2DPoint& sourcePosition,
	                        const Core::C2DPoint& destination, const Core::C2DPoint& size,
	                        unsigned char alpha) override;
	void DrawImageStretched(const IImage& image, const Core::C2DRectangle& source,
	                        const Core::C2DRectangle& destination) override;
	void DrawBitmap(const IBitmap& bitmap, const Core::C2DPoint& sourcePosition, const Core::C2DPoint& destination,
	                const Core::C2DPoint& size) override;
	void DrawBitmapWithAlpha(const IBitmap& bitmap, const Core::C2DPoint& sourcePosition,
	                         const Core::C2DPoint& destination, const Core::C2DPoint& size,
	                         unsigned char alpha) override;
	void DrawBitmapStretched(const IBitmap& bitmap, const Core::C2DRectangle& source,
	                         const Core::C2DRectangle& destination) override;
	void DrawLayer(const ILayer& layer, const Core::C2DPoint& position) override;
	void DrawLayerWithAlpha(const ILayer& layer, const Core::C2DPoint& position, unsigned char alpha) override;
	void DrawLayerStretched(const ILayer& layer, const Core::C2DRectangle& destination) override;
	void DrawText(const char* text, const Core::C2DPoint& position) override;
	void DrawTextInBox(const char* text, const Core::C2DRectangle& box, const CTextFormat& format) override;
	void SetFont(const IFont& font) override;
	void SetTransparentTextBackground(bool transparent) override;
	Core::C2DPoint GetTextExtent(const char* text) const override;
	Core::C2DPoint GetTextBoxExtent(const char* text, const CTextFormat& format, int width) const override;
	void TranslateOrigin(const Core::C2DPoint& offset) override;
	// The context transform's translation, rounded to pixels and negated.
	Core::C2DPoint GetOrigin() const override;
	Core::C2DRectangle GetClipRectangle() const override;
	void ClipToRectangle(const Core::C2DRectangle& rect) override;
	void SaveState() override;
	void RestoreState() override;
	IBitmap* GetBitmap() override;
	const IBitmap* GetConstBitmap() override;
	CGContextHandle DetachNativeContext() override;

	// The unrotated extent of the text in the current font; (0, 0) while there is no font.
	virtual Core::C2DPoint MeasureText(const char* text) const;

	// Drops the bitmap adapter, releases the current context and takes over the caller's reference to
	// the given one.
	void AttachNativeContext(CGContextHandle context);

protected:
	const CColor& GetPenColor() const { return m_PenColor; }
	// Keeps a double within a range where converting it to an integer is defined; 0 for a value that
	// is not a number.
	static double Bound(double value)
	{
		constexpr double kLimit = 9007199254740992.0; // 2^53
		if (!(value == value))
			return 0.0;
		return value < -kLimit ? -kLimit : (value > kLimit ? kLimit : value);
	}
	// floor(v + 0.5), not truncation: -2.7 is pixel -3.
	static int64_t RoundToPixel(double value) { return static_cast<int64_t>(std::floor(Bound(value) + 0.5)); }
	static int32_t ClampToInt(int64_t value)
	{
		return value < INT32_MIN ? INT32_MIN : (value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value));
	}

private:
	void StrokeSegment(double x0, double y0, double x1, double y1);
	void DropBitmapAdapter();

	CGContextHandle m_Context;
	std::unique_ptr<CBitmapAdapter> m_BitmapAdapter;
	// A vector allocates nothing until the first saved state: a view's drawing pass makes a surface each
	// time.
	std::stack<CColor, std::vector<CColor>> m_PenStack;
	CColor m_PenColor;
	bool m_TransparentTextBackground = true;
	// The text operations live in CDrawSurfaceText.cpp, which also deletes the font copy.
	struct SFontDeleter
	{
		void operator()(IFont* font) const;
	};
	std::unique_ptr<IFont, SFontDeleter> m_Font;
};

// Null for a null context; the software surface for a bitmap context with pixel memory; otherwise a
// platform surface. Either takes over the caller's reference to the context.
IAdaptedDrawSurface* CreateDrawSurface(CGContextHandle context);

// The box extent of the text (GetTextBoxExtent) on the surface, with the font set first when one is
// given (the surface keeps it); without a surface, on a small bitmap of its own.
Core::C2DPoint MeasureTextOnSurface(const char* text, const CTextFormat& format, int width, const IFont* font,
                                    IDrawSurface* surface);

} // namespace Graphics
} // namespace Pellix
