// The base of the plots drawn with a pen (curve graphs, XY curves graphs): the pen's colour and
// style, whole pixels or float coordinates, and the event by which a plot tells that the pixels its
// zoomed axes reach beyond it may have changed.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Graphics/C2DGraphicsBase.h"
#include "Pellix/Graphics/CColor.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

class CPlotGraphicsBase : public Graphics::C2DGraphicsBase
{
public:
	// Black, solid, whole pixels.
	CPlotGraphicsBase() = default;

	// Each setter repaints the whole plot on a change only.
	void SetColor(const Graphics::CColor& color);
	// 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot.
	void SetPenStyle(int style);
	// Float coordinates instead of whole pixels.
	void SetAntiAlias(bool antiAlias);
	bool IsAntiAliased() const { return m_AntiAliased; }

	// Fired on zoom changes and resizes.
	Core::IEventProvider& GetExtraPixelsChangedEvent() const { return m_ExtraPixelsEvent; }
	void NotifyExtraPixelsChanged();

protected:
	// No text background, the pen's colour and style.
	void ApplyPen(Graphics::IDrawSurface& surface) const;

private:
	Graphics::CColor m_Color;
	int m_PenStyle = 0;
	bool m_AntiAliased = false;
	mutable Core::CEventProvider m_ExtraPixelsEvent;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
