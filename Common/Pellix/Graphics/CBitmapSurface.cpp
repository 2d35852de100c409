/*
 * Picks the drawing surface for a bitmap context by its depth and row length. A TDIBSurface is
 * used when the context's bytes per row equal what the format's iterator computes; otherwise a
 * plain CBitmapSurface draws through the platform. In both cases the adapter lets GetBitmap show
 * the same pixels without owning them.
 */
#include "Pellix/Graphics/CBitmapSurface.h"

#include "Pellix/Graphics/TDIBSurface.h"
#include "Platform/Pellix/Graphics/CoreGraphicsWrappers.h"
#include "StandIn/CoreGraphics/CGContext.h"

namespace Pellix
{
namespace Graphics
{

namespace
{

template <class TIterator>
CBitmapSurface* MakeSurface(CGContextHandle context)
{
	const Core::C2DPoint size = GetBitmapContextSize(context);
	const size_t rowBytes = static_cast<size_t>(TIterator::RowStride(size.x)) * sizeof(typename TIterator::Unit);
	// A mismatch means the iterator's row arithmetic would not address this context's rows, so the
	// surface falls back to platform drawing.
	if (GetBitmapContextBytesPerRow(context) != rowBytes)
		return new CBitmapSurface(context, context);
	return new TDIBSurface<TIterator>(context, context);
}

} // namespace

CBitmapSurface::CBitmapSurface(CGContextHandle bitmap, CGContextHandle context)
    : CDrawSurface(nullptr), m_Adapter(bitmap), m_Height(m_Adapter.GetSize().y)
{
	AttachNativeContext(context);
}

CBitmapSurface::~CBitmapSurface()
{
	// The adapter neither releases the context nor frees its pixels.
	m_Adapter.DetachNativeBitmap();
}

Core::C2DPoint CBitmapSurface::GetOrigin() const
{
	const CGDTransform ctm = CGContextGetCTM(GetNativeContext());
	// The transform's y is measured against the height: a ty of height − 20 gives origin row 20.
	return Core::C2DPoint(ClampToInt(RoundToPixel(ctm.tx)), ClampToInt(m_Height - RoundToPixel(ctm.ty)));
}

IBitmap* CBitmapSurface::GetBitmap()
{
	return &m_Adapter;
}

const IBitmap* CBitmapSurface::GetConstBitmap()
{
	return &m_Adapter;
}

CBitmapSurface* CreateBitmapSurface(CGContextHandle context)
{
	// Without pixel memory the result is null, and the caller's reference is not taken.
	if (GetBitmapContextIfData(context) == nullptr)
		return nullptr;
	switch (GetBitmapContextBitsPerPixel(context))
	{
	case 8:
		return MakeSurface<CDIB8MonoIterator>(context);
	case 16:
		return MakeSurface<CDIB16BGRIterator>(context);
	case 24:
		return MakeSurface<CDIB24BGRIterator>(context);
	case 32:
		return MakeSurface<CDIB32BGRIterator>(context);
	default:
		return new CBitmapSurface(context, context);
	}
}

} // namespace Graphics
} // namespace Pellix
