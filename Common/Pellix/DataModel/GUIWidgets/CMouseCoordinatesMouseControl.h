// The mouse side of the XY pad: while the pointer moves over the pad with no button held, its place
// becomes the normalised positions of two parameters, x from the left edge (0) to the right (1) and y
// from the bottom row (0) to the top (1). No edit gesture is opened; every move is one change.
#pragma once

#include "Pellix/GUI/CMouseTarget.h"

namespace Pellix
{
namespace Graphics
{
class IConst2DSize;
}

namespace DataModel
{
namespace Controls
{
class IParamControl;
}

namespace GUIWidgets
{

class CMouseCoordinatesMouseControl : public GUI::CMouseTarget
{
public:
	// Nothing is owned. The size is the pad's (its painter's), read at every move; it and the two
	// controls must outlive the mouse control. The inner target receives every event afterwards.
	CMouseCoordinatesMouseControl(GUI::IMouseTarget* inner, const Graphics::IConst2DSize& size,
	                              Controls::IParamControl& xControl, Controls::IParamControl& yControl);

	// Outside the pad nothing is set; an axis of one pixel or less is left alone.
	void OnMouseMove(const GUI::IMouseEvent& event) override;

protected:
	const Graphics::IConst2DSize& GetSizeSource() const { return *m_Size; }
	Controls::IParamControl& GetXControl() const { return *m_XControl; }
	Controls::IParamControl& GetYControl() const { return *m_YControl; }

private:
	const Graphics::IConst2DSize* m_Size;
	Controls::IParamControl* m_XControl;
	Controls::IParamControl* m_YControl;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
