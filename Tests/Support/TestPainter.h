// A painter for widget tests: a size, an opaque or transparent look, a hit inside its own rectangle,
// a count of its Draw calls, and an invalidate event the test fires with any rectangle. Drawing fills
// the region's bounds in its colour, so the recording surface shows what it covered.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/TArgEventProvider.h"
#include "Pellix/Graphics/I2DGraphics.h"
#include "Pellix/Graphics/IDrawSurface.h"
#include "Pellix/Graphics/ISimple2DRegion.h"

namespace PellixTest
{

class CTestPainter : public virtual Pellix::Graphics::I2DGraphics
{
public:
	typedef Pellix::Core::C2DPoint C2DPoint;
	typedef Pellix::Core::C2DRectangle C2DRectangle;

	// deleted, when given, is set by the destructor.
	CTestPainter(const C2DPoint& size, bool opaque, bool* deleted = nullptr)
	    : m_Size(size), m_Opaque(opaque), m_Deleted(deleted)
	{
	}
	~CTestPainter() override
	{
		if (m_Deleted != nullptr)
			*m_Deleted = true;
	}

	void Draw(Pellix::Graphics::IDrawSurface& surface, const Pellix::Graphics::ISimple2DRegion* region) const override
	{
		++m_DrawCount;
		surface.SetFillColor(m_Color);
		surface.FillRectangle(region != nullptr ? region->GetBounds() : C2DRectangle(0, 0, m_Size.x, m_Size.y));
	}
	bool HitTest(const C2DPoint& point) const override
	{
		return C2DRectangle(0, 0, m_Size.x, m_Size.y).Contains(point);
	}
	Pellix::Core::TIArgEventProvider<const C2DRectangle&>& GetInvalidateEvent() const override
	{
		return m_InvalidateEvent;
	}
	bool IsTransparent() const override { return !m_Opaque; }
	// Fires the size-changed event on a change.
	void SetSize(const C2DPoint& size) override
	{
		if (size == m_Size)
			return;
		m_Size = size;
		m_SizeChangedEvent.Notify();
	}
	C2DPoint GetSize() const override { return m_Size; }
	Pellix::Core::IEventProvider& GetSizeChangedEvent() const override { return m_SizeChangedEvent; }

	void SetOpaque(bool opaque) { m_Opaque = opaque; }
	void SetColor(const Pellix::Graphics::CColor& color) { m_Color = color; }
	// Announces a part of the picture to draw again.
	void Fire(const C2DRectangle& rect) { m_InvalidateEvent.Notify(rect); }
	int GetDrawCount() const { return m_DrawCount; }

private:
	C2DPoint m_Size;
	bool m_Opaque;
	bool* m_Deleted;
	Pellix::Graphics::CColor m_Color{255, 255, 255};
	mutable int m_DrawCount = 0;
	mutable Pellix::Core::CEventProvider m_SizeChangedEvent;
	mutable Pellix::Core::TArgEventProvider<const C2DRectangle&> m_InvalidateEvent;
};

} // namespace PellixTest
