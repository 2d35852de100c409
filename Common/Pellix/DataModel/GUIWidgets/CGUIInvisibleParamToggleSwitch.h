// The toggle switch without artwork, laid over a skin's background: holds its parameter at the position-1
// end like the image switch, clickable over the whole size the layout gives it and nowhere before.
#pragma once

#include "Pellix/DataModel/GUIWidgets/CBaseParamToggleSwitch.h"
#include "Pellix/Graphics/C2DEmptyGraphics.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

class CGUIInvisibleParamToggleSwitch : public CBaseParamToggleSwitch
{
public:
	// Size 0 × 0.
	explicit CGUIInvisibleParamToggleSwitch(ICaptureParam& param);
	~CGUIInvisibleParamToggleSwitch() override;

	Graphics::C2DEmptyGraphics* GetGraphics() override { return &m_Painter; }
	const Graphics::C2DEmptyGraphics* GetGraphics() const override { return &m_Painter; }

private:
	Graphics::C2DEmptyGraphics m_Painter;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
