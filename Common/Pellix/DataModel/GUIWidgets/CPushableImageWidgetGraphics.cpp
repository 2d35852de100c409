/*
 * Paints a pushable image widget through a drawer with one image slot per look of the pushable
 * state. The constructor hooks the state's change event to choose the slot, and relays the
 * drawer's invalidations to this painter's own invalidate notifier so its listeners repaint; the
 * destructor removes both hooks. Images are set or adopted into the drawer's catalog by slot,
 * while drawing, hit testing and transparency are answered by the drawer.
 */
#include "Pellix/DataModel/GUIWidgets/CPushableImageWidgetGraphics.h"

#include "Pellix/Graphics/IBitmap.h"
#include "Pellix/Graphics/IImage.h"

#include <utility>

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{
// One slot per look of the pushable state.
const int kLooks = 5;
}

CPushableImageWidgetGraphics::CPushableImageWidgetGraphics(
    const Core::TIConstValue<PushableWidget::EStateValue>& state)
    : m_State(&state), m_ValueCommand(this, &CPushableImageWidgetGraphics::OnValueChanged),
      m_InvalidateRelay(&GetInvalidateNotify(), &Core::TIArgNotify<const Core::C2DRectangle&>::Notify)
{
	// The catalog is sized before the first index is chosen from the state.
	m_Drawer.catalog.SetCount(kLooks);
	m_State->GetValueChangedEvent().AddListener(&m_ValueCommand);
	m_Drawer.GetInvalidateEvent().AddListener(&m_InvalidateRelay);
	// The first look is picked here, since the listener only hears later changes.
	m_Drawer.SetImageIndex(m_State->GetValue());
}

CPushableImageWidgetGraphics::~CPushableImageWidgetGraphics()
{
	m_State->GetValueChangedEvent().RemoveListener(&m_ValueCommand);
	// Both hooks are removed here so that neither the state nor the drawer calls into a destroyed
	// painter.
	m_Drawer.GetInvalidateEvent().RemoveListener(&m_InvalidateRelay);
}

void CPushableImageWidgetGraphics::OnValueChanged()
{
	// The drawer repaints its whole area on every new index, also between slots showing one image.
	m_Drawer.SetImageIndex(m_State->GetValue());
}

void CPushableImageWidgetGraphics::SetNormalImage(int index, const Graphics::ISharedImage& image,
                                                  const Graphics::ISharedBitmap* mask)
{
	m_Drawer.catalog.SetNormalImage(index, image, mask);
}

void CPushableImageWidgetGraphics::SetAlphaImage(int index, const Graphics::ISharedImage& image,
                                                 const Graphics::ISharedBitmap* mask, unsigned char alpha)
{
	m_Drawer.catalog.SetAlphaImage(index, image, mask, alpha);
}

void CPushableImageWidgetGraphics::AdoptNormalImage(int index, std::unique_ptr<Graphics::ISharedImage> image,
                                                    std::unique_ptr<Graphics::ISharedBitmap> mask)
{
	// The image and its mask become the catalog's; the caller's pointers are left empty.
	m_Drawer.catalog.AdoptNormalImage(index, std::move(image), std::move(mask));
}

void CPushableImageWidgetGraphics::AdoptAlphaImage(int index, std::unique_ptr<Graphics::ISharedImage> image,
                                                   std::unique_ptr<Graphics::ISharedBitmap> mask,
                                                   unsigned char alpha)
{
	m_Drawer.catalog.AdoptAlphaImage(index, std::move(image), std::move(mask), alpha);
}

void CPushableImageWidgetGraphics::FitSizeToImages()
{
	// The drawer sizes itself to its images first and the painter then takes that size, so the two
	// agree.
	m_Drawer.FitSizeToImages();
	SetSize(m_Drawer.GetSize());
}

void CPushableImageWidgetGraphics::Draw(Graphics::IDrawSurface& surface,
                                        const Graphics::ISimple2DRegion* region) const
{
	// The drawer paints the image of the slot chosen last, within the given region.
	m_Drawer.Draw(surface, region);
}

bool CPushableImageWidgetGraphics::HitTest(const Core::C2DPoint& point) const
{
	return m_Drawer.HitTest(point);
}

bool CPushableImageWidgetGraphics::IsTransparent() const
{
	return m_Drawer.IsTransparent();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
