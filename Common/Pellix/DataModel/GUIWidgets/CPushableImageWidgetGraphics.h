// The painter of a pressable widget with one plain image per look (action buttons, toggle switches):
// five image slots indexed by the pushable state's look, drawn unscaled at the painter's origin.
#pragma once

#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/TValue.h"
#include "Pellix/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Pellix/Graphics/C2DGraphicsBase.h"
#include "Pellix/Graphics/CMultiImageDrawer.h"

#include <memory>

namespace Pellix
{
namespace Graphics
{
class ISharedBitmap;
class ISharedImage;
} // namespace Graphics

namespace DataModel
{
namespace GUIWidgets
{

class CPushableImageWidgetGraphics : public Graphics::C2DGraphicsBase
{
public:
	// The look is not owned and must outlive the painter.
	explicit CPushableImageWidgetGraphics(const Core::TIConstValue<PushableWidget::EStateValue>& state);
	~CPushableImageWidgetGraphics() override;

	// The slot is a look (0 to 4); other indexes are ignored. The mask, when given, is the slot's hit
	// mask. The images are shown from the next repaint.
	void SetNormalImage(int index, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask);
	void SetAlphaImage(int index, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask,
	                   unsigned char alpha);
	// The same with references handed over to the painter.
	void AdoptNormalImage(int index, std::unique_ptr<Graphics::ISharedImage> image,
	                      std::unique_ptr<Graphics::ISharedBitmap> mask);
	void AdoptAlphaImage(int index, std::unique_ptr<Graphics::ISharedImage> image,
	                     std::unique_ptr<Graphics::ISharedBitmap> mask, unsigned char alpha);
	// The largest width and the largest height of the five images (an empty slot counts as 0 × 0).
	void FitSizeToImages();

	// The image of the current look, clipped to the region's bounds or to the images' fitted size.
	void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const override;
	// With a mask where its grey is above 0.2, else anywhere on the image; never on an empty slot.
	bool HitTest(const Core::C2DPoint& point) const override;
	// SetSize is the base's: the images keep the size they were fitted to.
	bool IsTransparent() const override;

private:
	void OnValueChanged();

	const Core::TIConstValue<PushableWidget::EStateValue>* m_State;
	Graphics::CMultiImageDrawer m_Drawer;
	Core::TCommand<CPushableImageWidgetGraphics> m_ValueCommand;
	CInvalidateRelay m_InvalidateRelay;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
