// The base of every painter: the size with its event and the invalidate event, and the two simplest
// painters, a rectangle outline and a solid fill.
//
// Setters that change the picture compare the new value with the stored one and return when they are
// equal; otherwise they store it and fire the invalidate event with (0, 0, w, h) of GetSize (through
// the virtual call) at that moment. Setters that change only the size use SetSize, which fires no
// invalidate event.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/TArgEventProvider.h"
#include "Pellix/Graphics/CColor.h"
#include "Pellix/Graphics/I2DGraphics.h"

namespace Pellix
{
namespace Graphics
{

class C2DGraphicsBase : public virtual I2DGraphics
{
public:
	// A listener of an inner drawer's invalidate event that fires the owning painter's own with the
	// same rectangle: bound to the owner's GetInvalidateNotify, added and removed by the owner.
	typedef Core::TArgCommand<Core::TIArgNotify<const Core::C2DRectangle&>, const Core::C2DRectangle&>
	    CInvalidateRelay;

	C2DGraphicsBase() = default;
	C2DGraphicsBase(const C2DGraphicsBase&) = delete;
	C2DGraphicsBase& operator=(const C2DGraphicsBase&) = delete;
	~C2DGraphicsBase() override = default;

	Core::TIArgEventProvider<const Core::C2DRectangle&>& GetInvalidateEvent() const override;
	// Nothing when the size passed equals the stored one; otherwise stores it with negative sides
	// replaced by 0 and fires the size-changed event (also when the stored size ends up unchanged).
	void SetSize(const Core::C2DPoint& size) override;
	Core::C2DPoint GetSize() const override;
	Core::IEventProvider& GetSizeChangedEvent() const override;

protected:
	// Fires the invalidate event over the whole painter.
	void InvalidateAll();
	// The invalidate event as the target of a CInvalidateRelay.
	Core::TIArgNotify<const Core::C2DRectangle&>& GetInvalidateNotify() const { return m_InvalidateEvent; }

private:
	Core::C2DPoint m_Size{0, 0};
	mutable Core::CEventProvider m_SizeChangedEvent;
	mutable Core::TArgEventProvider<const Core::C2DRectangle&> m_InvalidateEvent;
};

// An outline in one colour; never hit, always transparent. Drawing leaves the pen colour, pen style and
// text background flag set on the surface.
class C2DRectangleGraphics : public C2DGraphicsBase
{
public:
	// White, pen style 0.
	C2DRectangleGraphics() = default;

	void SetColor(const CColor& color);

	void Draw(IDrawSurface& surface, const ISimple2DRegion* region) const override;
	bool HitTest(const Core::C2DPoint& point) const override;
	bool IsTransparent() const override;

private:
	CColor m_Color{255, 255, 255};
	int m_PenStyle = 0;
};

// A solid fill of the update region's bounds; opaque, with a fixed hit answer at every point.
class CColorDrawer : public C2DGraphicsBase
{
public:
	CColorDrawer(const CColor& color, bool hit) : m_Color(color), m_Hit(hit) {}

	void SetColor(const CColor& color);

	void Draw(IDrawSurface& surface, const ISimple2DRegion* region) const override;
	bool HitTest(const Core::C2DPoint& point) const override;
	bool IsTransparent() const override;

private:
	CColor m_Color;
	bool m_Hit;
};

} // namespace Graphics
} // namespace Pellix
