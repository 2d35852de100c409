// The painter of the image joystick: a thumb image, one per look of the pushable state, placed inside
// the painter's free area (its size less a margin on each side) by two parameters, x from left to
// right and y from bottom to top. Only the thumb is drawn and only the thumb is hit.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/TValue.h"
#include "Pellix/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Pellix/Graphics/C2DGraphicsBase.h"
#include "Pellix/Graphics/CImageCatalog.h"

namespace Pellix
{
namespace Graphics
{
class ISharedBitmap;
class ISharedImage;
} // namespace Graphics

namespace DataModel
{
namespace Controls
{
class IParamViewer;
}

namespace GUIWidgets
{

class CImageJoystickGraphics : public Graphics::C2DGraphicsBase
{
public:
	// None is owned; all must outlive the painter. Size 0 × 0, margins 0, no thumb images.
	CImageJoystickGraphics(const Core::TIConstValue<PushableWidget::EStateValue>& state,
	                       Controls::IParamViewer& xViewer, Controls::IParamViewer& yViewer);
	~CImageJoystickGraphics() override;

	// The slot is a look (0 to 4); other indexes are ignored. The normal thumb (slot 1) gives every
	// look its size and its hot spot, the point the values place: its centre. No repaint.
	void SetImage(int index, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask);
	void SetAlphaImage(int index, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask,
	                   unsigned char alpha);

	// The free border on each side; a change repaints everything and fires the margins-changed event.
	void SetHMargin(int margin);
	void SetVMargin(int margin);
	int GetHMargin() const { return m_HMargin; }
	int GetVMargin() const { return m_VMargin; }
	Core::IEventProvider& GetMarginsChangedEvent() const { return m_MarginsChangedEvent; }

	// The thumb's top-left corner.
	Core::C2DPoint GetThumbPosition() const { return m_ThumbPosition; }

	// The thumb of the current look, clipped to the normal thumb's size and to the region's bounds.
	void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const override;
	// With the thumb's mask where its grey is above 0.2, else anywhere on the thumb.
	bool HitTest(const Core::C2DPoint& point) const override;
	// Always: the joystick shows only its thumb.
	bool IsTransparent() const override;

private:
	Core::C2DPoint ComputeThumbPosition() const;
	// Repaints where the thumb was and where it now is.
	void OnThumbMoved();
	void OnLookChanged();

	Core::C2DPoint m_ThumbPosition;
	// -1 on an axis: half the normal thumb's side.
	const Core::C2DPoint m_HotSpot;
	Graphics::CDynamicImageCatalog m_Thumbs;
	const Core::TIConstValue<PushableWidget::EStateValue>* m_State;
	Controls::IParamViewer* m_XViewer;
	Controls::IParamViewer* m_YViewer;
	int m_HMargin;
	int m_VMargin;
	Core::TCommand<CImageJoystickGraphics> m_MoveCommand;
	Core::TCommand<CImageJoystickGraphics> m_LookCommand;
	mutable Core::CEventProvider m_MarginsChangedEvent;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
