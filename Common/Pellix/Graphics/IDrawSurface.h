// The one drawing interface of the editor: painters, image elements, text drawers and light widgets
// draw through it, on the platform surface or on a software surface over a bitmap.
//
// Coordinates are integer pixels, x to the right and y downwards from the top-left corner; the point
// (x, y) names the pixel [x, x+1) × [y, y+1), and a float point (x, y) is centred on that pixel. All
// coordinates are relative to the current origin (TranslateOrigin) and limited by the clip.
#pragma once

#include "Pellix/Core/C2DRectangle.h"
#include "Pellix/Graphics/CColor.h"
#include "Pellix/Graphics/CTextFormat.h"
#include "StandIn/CoreGraphics/CGHandles.h"

namespace Pellix
{
namespace Graphics
{

class IBitmap;
class IImage;
class IFont;
// Carries a native layer and its size; nothing in the system makes one, surfaces only draw them.
class ILayer;

class IDrawSurface
{
public:
	// Null after DetachNativeContext.
	virtual CGContextHandle GetNativeContext() const = 0;
	// The colour of lines, points, rectangle outlines and text.
	virtual void SetPenColor(const CColor& color) = 0;
	// Accepted and ignored: lines are always solid and one pixel wide.
	virtual void SetPenStyle(int style) = 0;
	// Both end pixels included.
	virtual void DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) = 0;
	// Nothing for count < 2; nothing is read then.
	virtual void DrawPolyline(const Core::C2DPoint* points, int count) = 0;
	virtual void DrawPoint(const Core::C2DPoint& point) = 0;
	// Nothing for count < 1.
	virtual void DrawPoints(const Core::C2DPoint* points, int count) = 0;
	// The outline through the corner pixels as four lines: top, right, bottom, left; nothing when the
	// width or height is 0.
	virtual void DrawRectangle(const Core::C2DRectangle& rect) = 0;
	// Anti-aliased.
	virtual void DrawLineF(const Core::C2DFloatPoint& from, const Core::C2DFloatPoint& to) = 0;
	virtual void DrawPolylineF(const Core::C2DFloatPoint* points, int count) = 0;
	virtual void DrawPointF(const Core::C2DFloatPoint& point) = 0;
	virtual void DrawPointsF(const Core::C2DFloatPoint* points, int count) = 0;
	virtual void SetFillColor(const CColor& color) = 0;
	// Opaque, in the fill colour.
	virtual void FillRectangle(const Core::C2DRectangle& rect) = 0;
	// Copies the part of the image at sourcePosition with the given size, unscaled, to destination.
	virtual void DrawImage(const IImage& image, const Core::C2DPoint& sourcePosition,
	                       const Core::C2DPoint& destination, const Core::C2DPoint& size) = 0;
	virtual void DrawImageWithAlpha(const IImage& image, const Core::C2DPoint& sourcePosition,
	                                const Core::C2DPoint& destination, const Core::C2DPoint& size,
	                                unsigned char alpha) = 0;
	virtual void DrawImageStretched(const IImage& image, const Core::C2DRectangle& source,
	                                const Core::C2DRectangle& destination) = 0;
	virtual void DrawBitmap(const IBitmap& bitmap, const Core::C2DPoint& sourcePosition,
	                        const Core::C2DPoint& destination, const Core::C2DPoint& size) = 0;
	virtual void DrawBitmapWithAlpha(const IBitmap& bitmap, const Core::C2DPoint& sourcePosition,
	                                 const Core::C2DPoint& destination, const Core::C2DPoint& size,
	                                 unsigned char alpha) = 0;
	virtual void DrawBitmapStretched(const IBitmap& bitmap, const Core::C2DRectangle& source,
	                                 const Core::C2DRectangle& destination) = 0;
	virtual void DrawLayer(const ILayer& layer, const Core::C2DPoint& position) = 0;
	virtual void DrawLayerWithAlpha(const ILayer& layer, const Core::C2DPoint& position, unsigned char alpha) = 0;
	virtual void DrawLayerStretched(const ILayer& layer, const Core::C2DRectangle& destination) = 0;
	// UTF-8 text, one line, top-left corner at the position; nothing without a font or for null.
	virtual void DrawText(const char* text, const Core::C2DPoint& position) = 0;
	// Drawn only when the format's single-line flag is set.
	virtual void DrawTextInBox(const char* text, const Core::C2DRectangle& box, const CTextFormat& format) = 0;
	// The surface keeps its own copy.
	virtual void SetFont(const IFont& font) = 0;
	virtual void SetTransparentTextBackground(bool transparent) = 0;
	virtual Core::C2DPoint GetTextExtent(const char* text) const = 0;
	// (0, 0) unless the single-line flag is set.
	virtual Core::C2DPoint GetTextBoxExtent(const char* text, const CTextFormat& format, int width) const = 0;
	// Afterwards (0, 0) names what offset named before.
	virtual void TranslateOrigin(const Core::C2DPoint& offset) = 0;
	virtual Core::C2DPoint GetOrigin() const = 0;
	// The clip's bounding box in drawing coordinates.
	virtual Core::C2DRectangle GetClipRectangle() const = 0;
	// Intersects the clip with the rectangle.
	virtual void ClipToRectangle(const Core::C2DRectangle& rect) = 0;
	// Saves pen and fill colours, origin and clip; not the font or the text background.
	virtual void SaveState() = 0;
	// With nothing saved the pen colour stays.
	virtual void RestoreState() = 0;
	// A bitmap over the surface's pixels, owned by the surface; null without pixel memory.
	virtual IBitmap* GetBitmap() = 0;
	virtual const IBitmap* GetConstBitmap() = 0;
	virtual ~IDrawSurface() = default;
};

class IAdaptedDrawSurface : public virtual IDrawSurface
{
public:
	// Returns the context without releasing it (the caller owns it again); afterwards the surface
	// draws nothing.
	virtual CGContextHandle DetachNativeContext() = 0;
};

} // namespace Graphics
} // namespace Pellix
