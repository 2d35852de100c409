/*
 * The drawing surface works on a CoreGraphics context that it owns and releases. Integer lines and
 * points are moved to pixel centres and stroked as segments. Fills, clipping, the origin and saved
 * states go straight to the context. The pen colour is kept alongside the context on a stack of
 * its own. GetBitmap hands out a lazily made adapter over the same context. The adapter is
 * detached before it is dropped, so the context is released only by the surface.
 */
#include "Platform/Pellix/Graphics/CDrawSurface.h"

#include "Pellix/Graphics/CBitmap.h"
#include "Pellix/Graphics/CBitmapSurface.h"
#include "Platform/Pellix/Graphics/CoreGraphicsWrappers.h"
#include "StandIn/CoreGraphics/CoreGraphics.h"

#include <cmath>
#include <cstdint>

namespace Pellix
{
namespace Graphics
{

namespace
{

// A colour byte as a component: byte × (1/255) in single precision, as every colour reaches the
// context.
double Component(uint8_t value)
{
	return static_cast<double>(static_cast<float>(value) * 0.003921569f);
}

} // namespace

CDrawSurface::CDrawSurface(CGContextHandle context) : m_Context(context) {}

// The adapter is dropped first because it still points at the context released on the next line.
CDrawSurface::~CDrawSurface()
{
	DropBitmapAdapter();
	CGContextRelease(m_Context);
}

void CDrawSurface::DropBitmapAdapter()
{
	if (m_BitmapAdapter)
	{
		m_BitmapAdapter->DetachNativeBitmap();
		m_BitmapAdapter.reset();
	}
}

void CDrawSurface::AttachNativeContext(CGContextHandle context)
{
	DropBitmapAdapter();
	CGContextRelease(m_Context);
	m_Context = context;
}

CGContextHandle CDrawSurface::DetachNativeContext()
{
	// The caller now owns the reference. Later drawing calls go to a null context until another
	// context is attached.
	DropBitmapAdapter();
	CGContextHandle context = m_Context;
	m_Context = nullptr;
	return context;
}

CGContextHandle CDrawSurface::GetNativeContext() const
{
	return m_Context;
}

void CDrawSurface::SetPenColor(const CColor& color)
{
	CGContextSetRGBStrokeColor(m_Context, Component(color.r), Component(color.g), Component(color.b), 1.0);
	// The pen colour is remembered so that SaveState and RestoreState can bring it back together
	// with the context state.
	m_PenColor = color;
}

void CDrawSurface::SetPenStyle(int) {}

void CDrawSurface::StrokeSegment(double x0, double y0, double x1, double y1)
{
	const CGDPoint segment[2] = {{x0, y0}, {x1, y1}};
	CGContextStrokeLineSegments(m_Context, segment, 2);
}

void CDrawSurface::DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to)
{
	// The +0.5 moves the stroke onto pixel centres. A one-wide line from (2, 3) to (6, 3) is
	// stroked at y 3.5, so it covers row 3 instead of half of rows 2 and 3.
	StrokeSegment(from.x + 0.5, from.y + 0.5, to.x + 0.5, to.y + 0.5);
}

void CDrawSurface::DrawPolyline(const Core::C2DPoint* points, int count)
{
	if (points == nullptr || count < 2)
		return;
	// Each segment is stroked on its own, so the shared vertices are painted twice.
	for (int i = 1; i < count; ++i)
		DrawLine(points[i - 1], points[i]);
}

void CDrawSurface::DrawPoint(const Core::C2DPoint& point)
{
	StrokeSegment(point.x + 1.0, point.y + 0.5, point.x + 0.5, point.y + 0.5);
}

void CDrawSurface::DrawPoints(const Core::C2DPoint* points, int count)
{
	if (points == nullptr || count < 1)
		return;
	for (int i = 0; i < count; ++i)
		DrawPoint(points[i]);
}

void CDrawSurface::DrawRectangle(const Core::C2DRectangle& rect)
{
	if (rect.width == 0 || rect.height == 0)
		return;
	// The sum is taken in 64 bits and then clamped, so it cannot overflow. For (10, 20, 5, 3),
	// right is 14 and bottom is 22, and the outline covers pixels 10 to 14 and rows 20 to 22.
	const int32_t right = ClampToInt(int64_t{rect.x} + rect.width - 1);
	const int32_t bottom = ClampToInt(int64_t{rect.y} + rect.height - 1);
	const Core::C2DPoint p1(rect.x, rect.y), p2(right, rect.y), p3(right, bottom), p4(rect.x, bottom);
	DrawLine(p1, p2);
	DrawLine(p2, p3);
	DrawLine(p3, p4);
	DrawLine(p4, p1);
}

void CDrawSurface::DrawLineF(const Core::C2DFloatPoint& from, const Core::C2DFloatPoint& to)
{
	StrokeSegment(static_cast<double>(from.x) + 0.5, static_cast<double>(from.y) + 0.5,
	              static_cast<double>(to.x) + 0.5, static_cast<double>(to.y) + 0.5);
}

void CDrawSurface::DrawPolylineF(const Core::C2DFloatPoint* points, int count)
{
	if (points == nullptr || count < 2)
		return;
	for (int i = 1; i < count; ++i)
		DrawLineF(points[i - 1], points[i]);
}

void CDrawSurface::DrawPointF(const Core::C2DFloatPoint& point)
{
	const double x = point.x, y = point.y;
	StrokeSegment(x + 1.0, y + 0.5, x + 0.5, y + 0.5);
}

void CDrawSurface::DrawPointsF(const Core::C2DFloatPoint* points, int count)
{
	if (points == nullptr || count < 1)
		return;
	for (int i = 0; i < count; ++i)
		DrawPointF(points[i]);
}

void CDrawSurface::SetFillColor(const CColor& color)
{
	CGContextSetRGBFillColor(m_Context, Component(color.r), Component(color.g), Component(color.b), 1.0);
}

void CDrawSurface::FillRectangle(const Core::C2DRectangle& rect)
{
	// There is no half-pixel offset here: a fill covers the area between the integer edges
	// exactly.
	CGContextFillRect(m_Context, CGDRectMake(rect.x, rect.y, rect.width, rect.height));
}

// The image, bitmap and layer operations are in CDrawSurfaceImages.cpp.

void CDrawSurface::SetTransparentTextBackground(bool transparent)
{
	m_TransparentTextBackground = transparent;
}

Core::C2DPoint CDrawSurface::GetTextBoxExtent(const char* text, const CTextFormat& format, int) const
{
	// Only single-line boxes are measured, and the width is not used. Any other format answers (0,
	// 0).
	if ((format.flags & CTextFormat::SingleLine) == 0)
		return Core::C2DPoint(0, 0);
	return GetTextExtent(text);
}

void CDrawSurface::TranslateOrigin(const Core::C2DPoint& offset)
{
	CGContextTranslateCTM(m_Context, offset.x, offset.y);
}

Core::C2DPoint CDrawSurface::GetOrigin() const
{
	const CGDTransform ctm = CGContextGetCTM(m_Context);
	// Starting from an identity transform, TranslateOrigin by (5, 3) gives (-5, -3).
	return Core::C2DPoint(ClampToInt(-RoundToPixel(ctm.tx)), ClampToInt(-RoundToPixel(ctm.ty)));
}

Core::C2DRectangle CDrawSurface::GetClipRectangle() const
{
	// For a box of (2.7, 3.2, 10.4, 5.6) the result is (2, 3, 10, 6).
	const CGDRect box = CGContextGetClipBoundingBox(m_Context);
	// The corner is truncated toward zero, the size rounded.
	return Core::C2DRectangle(ClampToInt(static_cast<int64_t>(Bound(box.x))),
	                          ClampToInt(static_cast<int64_t>(Bound(box.y))),
	                          ClampToInt(static_cast<int64_t>(Bound(box.width + 0.5))),
	                          ClampToInt(static_cast<int64_t>(Bound(box.height + 0.5))));
}

void CDrawSurface::ClipToRectangle(const Core::C2DRectangle& rect)
{
	CGContextClipToRect(m_Context, CGDRectMake(rect.x, rect.y, rect.width, rect.height));
}

void CDrawSurface::SaveState()
{
	CGContextSaveGState(m_Context);
	m_PenStack.push(m_PenColor);
}

void CDrawSurface::RestoreState()
{
	CGContextRestoreGState(m_Context);
	// When there are more restores than saves, the context state is still restored but the pen
	// colour stays as it is.
	if (m_PenStack.empty())
		return;
	m_PenColor = m_PenStack.top();
	m_PenStack.pop();
}

IBitmap* CDrawSurface::GetBitmap()
{
	// Only a bitmap context with pixel memory has a bitmap. The adapter is made on first use, then
	// reused, and pointed at the current context if it wraps another one.
	if (GetBitmapContextData(m_Context) == nullptr)
		return nullptr;
	if (!m_BitmapAdapter)
		m_BitmapAdapter.reset(new CBitmapAdapter(m_Context));
	else if (m_BitmapAdapter->GetNativeBitmap() != m_Context)
	{
		// Never let the adapter release a context it does not own.
		m_BitmapAdapter->DetachNativeBitmap();
		m_BitmapAdapter->SetNativeBitmap(m_Context);
	}
	return m_BitmapAdapter.get();
}

const IBitmap* CDrawSurface::GetConstBitmap()
{
	return GetBitmap();
}

IAdaptedDrawSurface* CreateDrawSurface(CGContextHandle context)
{
	if (context == nullptr)
		return nullptr;
	// The software surface is tried first. When it answers null, a platform surface takes the
	// context.
	if (CBitmapSurface* surface = CreateBitmapSurface(context))
		return surface;
	return new CDrawSurface(context);
}

} // namespace Graphics
} // namespace Pellix
