// The parameter button without artwork, laid over a skin's background: steps its parameter like the
// image button, clickable over the whole size the layout gives it and nowhere before.
#pragma once

#include "Pellix/DataModel/GUIWidgets/CBaseParamButton.h"
#include "Pellix/Graphics/C2DEmptyGraphics.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

class CGUIInvisibleParamButton : public CBaseParamButton
{
public:
	// Size 0 × 0.
	explicit CGUIInvisibleParamButton(ICaptureParam& param);
	~CGUIInvisibleParamButton() override;

	Graphics::C2DEmptyGraphics* GetGraphics() override { return &m_Painter; }
	const Graphics::C2DEmptyGraphics* GetGraphics() const override { return &m_Painter; }

private:
	Graphics::C2DEmptyGraphics m_Painter;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
