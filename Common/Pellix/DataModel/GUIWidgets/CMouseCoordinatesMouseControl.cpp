#include "Pellix/DataModel/GUIWidgets/CMouseCoordinatesMouseControl.h"

#include "Pellix/DataModel/Controls/IParamViewer.h"
#include "Pellix/Graphics/I2DSize.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

CMouseCoordinatesMouseControl::CMouseCoordinatesMouseControl(GUI::IMouseTarget* inner,
                                                             const Graphics::IConst2DSize& size,
                                                             Controls::IParamControl& xControl,
                                                             Controls::IParamControl& yControl)
    : GUI::CMouseTarget(inner), m_Size(&size), m_XControl(&xControl), m_YControl(&yControl)
{
}

void CMouseCoordinatesMouseControl::OnMouseMove(const GUI::IMouseEvent& event)
{
	const Core::C2DPoint size = m_Size->GetSize();
	const Core::C2DPoint point = event.GetPosition();
	// The right and bottom edges lie outside, (0, 0) inside.
	if (point.x >= 0 && point.y >= 0 && point.x < size.x && point.y < size.y)
	{
		// In single precision: the last column and the top row reach exactly 1. The differences
		// cannot overflow, as 0 <= point < size.
		if (size.x > 1)
			m_XControl->SetPosition(static_cast<float>(point.x) / static_cast<float>(size.x - 1));
		if (size.y > 1)
			m_YControl->SetPosition(static_cast<float>((size.y - 1) - point.y) /
			                        static_cast<float>(size.y - 1));
	}
	GUI::CMouseTarget::OnMouseMove(event);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
