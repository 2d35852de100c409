/*
 * Creates window drawing contexts that own their pixel memory, and reads those pixels back.
 * CGWindowContextCreate allocates the buffer and fills it. It wraps the buffer in a 32-bit
 * premultiplied ARGB pixel backing and hands both to a CCGWindowContext: the context keeps the
 * buffer and is given the backing through SetPixels. CGWindowContextGetPixels recognises such a
 * context by its dynamic type and returns the buffer with its row length. The destructor detaches
 * the backing before the buffer member is destroyed.
 */
#include "StandIn/CoreGraphics/CGWindowContext.h"

#include "StandIn/CoreGraphics/CGPixelBacking.h"

#include <memory>
#include <new>

namespace StandIn
{
namespace CoreGraphics
{

namespace
{
class CCGWindowContext : public CCGContext
{
public:
	CCGWindowContext(int width, int height, std::unique_ptr<uint32_t[]> pixels)
	    : CCGContext(width, height), m_Pixels(std::move(pixels))
	{
	}

	~CCGWindowContext() override
	{
		// The drawing library lets go of the pixels before they are freed.
		SetPixels(SCGBitmapLayout(), nullptr);
	}

	const uint32_t* GetPixels() const { return m_Pixels.get(); }
	// Rows have no padding, at 4 bytes per pixel: a 300-pixel-wide context has 1200-byte rows, the
	// same bytesPerRow given to the backing at creation.
	size_t GetBytesPerRow() const { return static_cast<size_t>(GetWidth()) * 4; }

private:
	std::unique_ptr<uint32_t[]> m_Pixels;
};

CCGWindowContext* AsWindowContext(CGContextHandle context)
{
	// dynamic_cast yields null for a null handle and for a context of any other class.
	return dynamic_cast<CCGWindowContext*>(context);
}
} // namespace

} // namespace CoreGraphics
} // namespace StandIn

using StandIn::CoreGraphics::CCGPixelBacking;

CGContextHandle CGWindowContextCreate(int width, int height, uint32_t rgb)
{
	// Limiting each side keeps width × height at most 4096 × 4096 = 16,777,216 pixels, so the
	// count below cannot overflow.
	if (width < 1 || height < 1 || width > kCGWindowContextMaxSide || height > kCGWindowContextMaxSide)
		return nullptr;
	const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
	// nothrow new turns an allocation failure into a null pointer instead of an exception.
	std::unique_ptr<uint32_t[]> pixels(new (std::nothrow) uint32_t[count]);
	if (!pixels)
		return nullptr;
	// Alpha is forced to 0xFF, and with full alpha premultiplied and straight colour agree: rgb
	// 0x336699 becomes 0xFF336699.
	const uint32_t opaque = 0xFF000000u | (rgb & 0xFFFFFFu);
	for (size_t i = 0; i < count; ++i)
		pixels[i] = opaque;
	const size_t bytesPerRow = static_cast<size_t>(width) * 4;
	std::unique_ptr<CCGPixelBacking> backing = CCGPixelBacking::Create(
	    StandIn::CoreGraphics::ECGPixelFormat::ARGB32Premultiplied, pixels.get(), width, height, bytesPerRow);
	// On this path the unique_ptr still owns the buffer and frees it on return.
	if (!backing)
		return nullptr;
	StandIn::CoreGraphics::CCGWindowContext* context =
	    new StandIn::CoreGraphics::CCGWindowContext(width, height, std::move(pixels));
	// No bitmap layout: the memory is the context's own, not a bitmap's.
	context->SetPixels(StandIn::CoreGraphics::SCGBitmapLayout(), std::move(backing));
	return context;
}

const uint32_t* CGWindowContextGetPixels(CGContextHandle context, size_t* bytesPerRow)
{
	const StandIn::CoreGraphics::CCGWindowContext* window = StandIn::CoreGraphics::AsWindowContext(context);
	if (window == nullptr)
		return nullptr;
	if (bytesPerRow != nullptr)
		*bytesPerRow = window->GetBytesPerRow();
	return window->GetPixels();
}
