// Layers of the drawing stand-in: a size and zeroed 32-bit premultiplied ARGB pixels (bytes B, G, R, A,
// rows of 4·width bytes, the first row at the layer's top in y-up terms). Drawn like images.
#pragma once

#include "StandIn/CoreGraphics/CGImage.h"

#include <memory>

namespace StandIn
{
namespace CoreGraphics
{

class CCGLayer : public CoreFoundation::CCFObject
{
public:
	CCGLayer(size_t width, size_t height, std::unique_ptr<uint32_t[]> pixels);
	~CCGLayer() override;

	size_t GetWidth() const { return m_Width; }
	size_t GetHeight() const { return m_Height; }
	uint32_t* GetPixels() const { return m_Pixels.get(); }
	// Made on first use and kept; null when the drawing library refuses the pixels.
	pixman_image* GetSourceImage() const;

private:
	size_t m_Width;
	size_t m_Height;
	std::unique_ptr<uint32_t[]> m_Pixels;
	mutable pixman_image* m_Source = nullptr;
};

} // namespace CoreGraphics
} // namespace StandIn

using CGLayerHandle = StandIn::CoreGraphics::CCGLayer*;

// A layer of the size, transparent black; null for a side of 0 or above kCGBitmapMaxSide.
CGLayerHandle CGLayerCreateWithSize(size_t width, size_t height);
void CGLayerRelease(CGLayerHandle layer);
// 0 or null for null.
size_t CGLayerGetWidth(CGLayerHandle layer);
size_t CGLayerGetHeight(CGLayerHandle layer);
uint32_t* CGLayerGetData(CGLayerHandle layer);
// The value as a layer when it is one, otherwise null.
CGLayerHandle CGAsLayer(CFTypeHandle value);

// The layer at its own size with its bottom-left corner (in y-up terms) at the point; logged as
// "DrawLayerAtPoint x y".
void CGContextDrawLayerAtPoint(CGContextHandle context, const CGDPoint& point, CGLayerHandle layer);
// The layer scaled into the rectangle; logged as "DrawLayerInRect x y width height".
void CGContextDrawLayerInRect(CGContextHandle context, const CGDRect& rect, CGLayerHandle layer);
