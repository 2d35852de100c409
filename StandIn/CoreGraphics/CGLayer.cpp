/*
 * Layers are zeroed premultiplied ARGB buffers owned by the layer, created at a bounded size and
 * drawn into a context by mapping their pixels onto a user-space rectangle. Both draw calls log
 * first and then share DrawLayer. DrawLayer builds the same pixel-to-user transform that images
 * use and always asks for interpolation. The source image for the drawing library is made on the
 * first draw and cached on the layer.
 */
#include "StandIn/CoreGraphics/CGLayer.h"

#include "StandIn/CoreGraphics/CGBitmapContext.h"
#include "StandIn/CoreGraphics/CGPixelBacking.h"

#include <new>

namespace StandIn
{
namespace CoreGraphics
{

CCGLayer::CCGLayer(size_t width, size_t height, std::unique_ptr<uint32_t[]> pixels)
    : CCFObject(static_cast<CoreFoundation::ECFKind>(kCGLayerKind)), m_Width(width), m_Height(height),
      m_Pixels(std::move(pixels))
{
}

CCGLayer::~CCGLayer()
{
	// The cached source is released in the destructor body, before the m_Pixels member it was made
	// over is freed.
	if (m_Source != nullptr)
		pixman_image_unref(m_Source);
}

pixman_image* CCGLayer::GetSourceImage() const
{
	// Rows are packed at 4 bytes per pixel. A null result is not kept, so a refused buffer is
	// tried again on the next draw.
	if (m_Source == nullptr)
		m_Source = CCGPixelBacking::CreateSourceImage(ECGPixelFormat::ARGB32Premultiplied, m_Pixels.get(),
		                                              static_cast<int>(m_Width), static_cast<int>(m_Height),
		                                              m_Width * 4);
	return m_Source;
}

} // namespace CoreGraphics
} // namespace StandIn

using StandIn::CoreGraphics::CCGLayer;

namespace
{

void DrawLayer(CGContextHandle context, const CGDRect& rect, CGLayerHandle layer)
{
	StandIn::CoreGraphics::CCGPixelBacking* backing = context->GetBacking();
	if (backing == nullptr || !CGDRectIsFinite(rect))
		return;
	const CGDRect target = CGDRectStandardize(rect);
	if (CGDRectIsEmpty(target))
		return;
	CGDTransform pixelsToUser;
	// Row 0 goes to the rectangle's top in y-up terms: a 10×5 layer in (0, 0, 20, 5) gives a = 2,
	// d = -1 and ty = 5, so the rows run downward from y = 5, as images do.
	pixelsToUser.a = target.width / static_cast<double>(layer->GetWidth());
	pixelsToUser.d = -target.height / static_cast<double>(layer->GetHeight());
	pixelsToUser.tx = target.x;
	pixelsToUser.ty = target.y + target.height;
	// A layer is never a cut, so the offset is (0, 0) with the full size, and interpolation is
	// always requested.
	backing->DrawPixels(context->GetState(), layer->GetSourceImage(), 0, 0, static_cast<int>(layer->GetWidth()),
	                    static_cast<int>(layer->GetHeight()), pixelsToUser, true);
}

} // namespace

CGLayerHandle CGLayerCreateWithSize(size_t width, size_t height)
{
	if (width == 0 || height == 0 || width > kCGBitmapMaxSide || height > kCGBitmapMaxSide)
		return nullptr;
	// The trailing () zero-fills the buffer, so a new layer is transparent black.
	std::unique_ptr<uint32_t[]> pixels(new (std::nothrow) uint32_t[width * height]());
	if (!pixels)
		return nullptr;
	// If the layer cannot be allocated, the pixels are still held by a unique_ptr and are freed on
	// return.
	return new (std::nothrow) CCGLayer(width, height, std::move(pixels));
}

void CGLayerRelease(CGLayerHandle layer)
{
	if (layer != nullptr)
		CFRelease(layer);
}

size_t CGLayerGetWidth(CGLayerHandle layer)
{
	return layer != nullptr ? layer->GetWidth() : 0;
}

size_t CGLayerGetHeight(CGLayerHandle layer)
{
	return layer != nullptr ? layer->GetHeight() : 0;
}

uint32_t* CGLayerGetData(CGLayerHandle layer)
{
	return layer != nullptr ? layer->GetPixels() : nullptr;
}

CGLayerHandle CGAsLayer(CFTypeHandle value)
{
	if (CFGetKind(value) != StandIn::CoreGraphics::kCGLayerKind)
		return nullptr;
	return static_cast<CGLayerHandle>(value);
}

void CGContextDrawLayerAtPoint(CGContextHandle context, const CGDPoint& point, CGLayerHandle layer)
{
	if (context == nullptr || layer == nullptr)
		return;
	if (StandIn::CoreGraphics::CCGCallRecorder* recorder = context->GetRecorder())
		recorder->Add("DrawLayerAtPoint", {point.x, point.y});
	// The rectangle is the layer's own size at the point, so this draws at 1:1; only the point is
	// logged.
	DrawLayer(context,
	          CGDRectMake(point.x, point.y, static_cast<double>(layer->GetWidth()), static_cast<double>(layer->GetHeight())),
	          layer);
}

void CGContextDrawLayerInRect(CGContextHandle context, const CGDRect& rect, CGLayerHandle layer)
{
	if (context == nullptr || layer == nullptr)
		return;
	if (StandIn::CoreGraphics::CCGCallRecorder* recorder = context->GetRecorder())
		recorder->Add("DrawLayerInRect", {rect.x, rect.y, rect.width, rect.height});
	DrawLayer(context, rect, layer);
}
