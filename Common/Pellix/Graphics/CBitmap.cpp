/*
 * Bitmaps keep their pixels in a native bitmap context reached through a counted CNativeHolder.
 * Size, depth and pixel pointer are asked from the context on every call; only CDIBBitmap
 * remembers a depth, for when it has no context. Shared bitmaps and their clones hold the same
 * holder, and the last one to let go frees the context's pixel memory with delete[]. Surfaces,
 * pixel access and images are built over those same pixels rather than copies, and CBitmapAdapter
 * views a context whose holder must be emptied before the adapter goes.
 */
#include "Pellix/Graphics/CBitmap.h"

#include "Pellix/Graphics/CBitmapSurface.h"
#include "Pellix/Graphics/CImage.h"
#include "Pellix/Graphics/TDIBPixelAccess.h"
#include "Platform/Pellix/Graphics/CoreGraphicsWrappers.h"
#include "Platform/Pellix/Graphics/ImageFromBitmap.h"
#include "StandIn/CoreGraphics/CGContext.h"

#include <cstring>

namespace Pellix
{
namespace Graphics
{

namespace
{

// Bytes per row of each supported depth, 0 for any other.
size_t RowBytes(int bitsPerPixel, int64_t width)
{
	switch (bitsPerPixel)
	{
	case 8:
		return static_cast<size_t>(CDIB8MonoIterator::RowStride(width));
	case 16:
		// RowStride counts units of the format, so the 16- and 32-bit strides are scaled to bytes
		// here, while the 8- and 24-bit ones are used as they are.
		return static_cast<size_t>(CDIB16BGRIterator::RowStride(width)) * 2;
	case 24:
		return static_cast<size_t>(CDIB24BGRIterator::RowStride(width));
	case 32:
		return static_cast<size_t>(CDIB32BGRIterator::RowStride(width)) * 4;
	default:
		return 0;
	}
}

template <class TIterator>
IRGBPixelAccess* MakePixelAccess(void* bits, const Core::C2DPoint& size)
{
	return new TDIBPixelAccess<TIterator>(bits, size.x, size.y, static_cast<int>(TIterator::RowStride(size.x)));
}

} // namespace

CBitmap::CBitmap(CGContextHandle native) : m_Holder(CNativeHolder::Create(native)) {}

CBitmap::CBitmap(CNativeHolder& holder) : m_Holder(&holder)
{
	holder.AddReference();
}

CBitmap::~CBitmap()
{
	LetGoOfHolder();
}

void CBitmap::LetGoOfHolder()
{
	// The last reference frees the pixels; a bitmap sharing them with others leaves them alone. The
	// context goes first, so nothing that draws into the pixels outlives them.
	uint8_t* pixels = nullptr;
	// A count of 1 means this bitmap is the last user. The pixel pointer has to be fetched now,
	// because ReleaseReference may take the holder and its context with it.
	if (m_Holder->GetReferenceCount() == 1)
		pixels = static_cast<uint8_t*>(GetBitmapContextData(GetNativeBitmap()));
	m_Holder->ReleaseReference();
	m_Holder = nullptr;
	delete[] pixels;
}

void CBitmap::SetNativeBitmap(CGContextHandle native)
{
	LetGoOfHolder();
	// Even for a null context a new holder is made, so m_Holder is never null between calls.
	m_Holder = CNativeHolder::Create(native);
}

CGContextHandle CBitmap::GetNativeBitmap() const
{
	return CGAsContext(m_Holder->GetNative());
}

Core::C2DPoint CBitmap::GetSize() const
{
	return GetBitmapContextSize(GetNativeBitmap());
}

int CBitmap::GetBitsPerPixel() const
{
	return GetBitmapContextBitsPerPixel(GetNativeBitmap());
}

const void* CBitmap::GetConstBits() const
{
	return GetBitmapContextData(GetNativeBitmap());
}

void* CBitmap::GetBits()
{
	return GetBitmapContextData(GetNativeBitmap());
}

IDrawSurface* CBitmap::CreateDrawSurface()
{
	CGContextHandle native = GetNativeBitmap();
	// A context without pixel memory gives no surface.
	if (GetBitmapContextData(native) == nullptr)
		return nullptr;
	// The surface takes over a reference, so one is added here to keep this bitmap's own. It is
	// given back when no surface could be made.
	CFRetain(native);
	CBitmapSurface* surface = CreateBitmapSurface(native);
	if (surface == nullptr)
		ReleaseCFObject(native);
	return surface;
}

IDrawSurface* CBitmap::CreateConstDrawSurface() const
{
	// The const variant still hands out a writable surface over the same pixels.
	return const_cast<CBitmap*>(this)->CreateDrawSurface();
}

void CBitmap::Clear()
{
	void* bits = GetBits();
	if (bits == nullptr)
		return;
	const Core::C2DPoint size = GetSize();
	// An unsupported depth gives 0 bytes per row, so nothing is cleared.
	const size_t rowBytes = RowBytes(GetBitsPerPixel(), size.x);
	std::memset(bits, 0, rowBytes * static_cast<size_t>(size.y));
}

IImage* CBitmap::CreateImage() const
{
	// Shares the pixels: the image keeps a holder reference until its data goes.
	return new CSharedImage(CreateImageFromBitmapHolder(GetHolder()));
}

IRGBPixelAccess* CBitmap::CreatePixelAccess()
{
	void* bits = GetBits();
	if (bits == nullptr)
		return nullptr;
	const Core::C2DPoint size = GetSize();
	// Only the four depths with a pixel iterator get pixel access; any other depth gives null.
	switch (GetBitsPerPixel())
	{
	case 8:
		return MakePixelAccess<CDIB8MonoIterator>(bits, size);
	case 16:
		return MakePixelAccess<CDIB16BGRIterator>(bits, size);
	case 24:
		return MakePixelAccess<CDIB24BGRIterator>(bits, size);
	case 32:
		return MakePixelAccess<CDIB32BGRIterator>(bits, size);
	default:
		return nullptr;
	}
}

IRGBPixelAccess* CBitmap::CreateConstPixelAccess() const
{
	return const_cast<CBitmap*>(this)->CreatePixelAccess();
}

void CBitmap::Resize(const Core::C2DPoint& size)
{
	// A side of 0 or less empties the bitmap, and the old pixels are freed if this was their last
	// user.
	if (size.x <= 0 || size.y <= 0)
	{
		SetNativeBitmap(nullptr);
		return;
	}
	// An equal size returns before anything is recreated, so the pixels stay.
	if (size == GetSize())
		return;
	// GetBitsPerPixel is virtual: for a CDIBBitmap with no context yet, it gives the depth asked
	// for at construction.
	SetNativeBitmap(CreateFlippedBitmapContext(size, GetBitsPerPixel()));
}

ISharedBitmap* CSharedBitmap::Clone()
{
	// The protected constructor adds one holder reference, so both bitmaps share the pixels and
	// the count.
	return new CSharedBitmap(GetHolder());
}

ISharedBitmap* CSharedBitmap::Clone() const
{
	return new CSharedBitmap(GetHolder());
}

int CSharedBitmap::GetReferenceCount() const
{
	return GetHolder().GetReferenceCount();
}

CDIBBitmap::CDIBBitmap(const Core::C2DPoint& size, int bitsPerPixel)
    : CSharedBitmap(CreateFlippedBitmapContext(size, bitsPerPixel)), m_BitsPerPixel(bitsPerPixel)
{
}

int CDIBBitmap::GetBitsPerPixel() const
{
	// While a context exists, the stored depth is refreshed from it. When the context is gone, the
	// last depth seen or asked for is returned.
	if (GetNativeBitmap() != nullptr)
		m_BitsPerPixel = CBitmap::GetBitsPerPixel();
	return m_BitsPerPixel;
}

CGContextHandle CBitmapAdapter::DetachNativeBitmap()
{
	// Takes the context out of the holder without releasing it, so the holder no longer refers to
	// it.
	return CGAsContext(GetHolder().DetachNative());
}

} // namespace Graphics
} // namespace Pellix
