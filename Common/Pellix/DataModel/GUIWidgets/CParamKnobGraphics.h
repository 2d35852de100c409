// The painter of film-strip knobs and image parameter buttons: one strip per look of the pushable
// state, of which it shows the frame that the parameter's normalised position selects.
#pragma once

#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/TValue.h"
#include "Pellix/DataModel/Controls/IParamViewer.h"
#include "Pellix/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Pellix/Graphics/C2DGraphicsBase.h"
#include "Pellix/Graphics/CMultiImageDrawer.h"

#include <cstdint>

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

class CParamKnobGraphics : public Graphics::C2DGraphicsBase
{
public:
	// Neither is owned; both must outlive the painter. Starts with one frame per strip, so frame 0
	// shows until the owner sets the count.
	CParamKnobGraphics(Controls::IParamViewer& viewer,
	                   const Core::TIConstValue<PushableWidget::EStateValue>& state);
	~CParamKnobGraphics() override;

	// Selects the frame of the viewer's position and the strip of the look. The strip is repainted
	// only when the new look shows another image.
	void OnValueChanged();

	// Frames per strip, held to 1..32767; also the viewer's step count, so that every position the
	// control reaches is one frame. The frame is chosen again for the new count.
	void SetImagesCount(int32_t count);
	int32_t GetImagesCount() const { return m_FrameCount; }
	// 0: frames side by side from left to right; anything else: stacked from top to bottom. Takes
	// effect at the next repaint.
	void SetImageOrientation(int orientation);
	// The slot is a look (0 to 4); other indexes are ignored. The mask, when given, is the slot's hit
	// mask.
	void SetImage(int index, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask);
	void SetAlphaImage(int index, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask,
	                   unsigned char alpha);
	// One frame of the largest strip.
	void FitSizeToImages();

	// Negative sides become 0; the strip and the painter each fire their size event on a change.
	void SetSize(const Core::C2DPoint& size) override;
	void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const override;
	// With a mask where its grey is above 0.2, else anywhere on the frame; never on an empty slot.
	bool HitTest(const Core::C2DPoint& point) const override;
	bool IsTransparent() const override;

private:
	Controls::IParamViewer* m_Viewer;
	const Core::TIConstValue<PushableWidget::EStateValue>* m_State;
	Graphics::CMultiFilmStripDrawer m_Strip;
	Core::TCommand<CParamKnobGraphics> m_ValueCommand;
	CInvalidateRelay m_InvalidateRelay;
	int32_t m_FrameCount;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
