// The action button without artwork, laid over a skin's background: runs its model action like the
// image button, clickable over the whole size the layout gives it and nowhere before.
#pragma once

#include "Pellix/DataModel/GUIWidgets/CBaseActionButton.h"
#include "Pellix/Graphics/C2DEmptyGraphics.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

class CGUIInvisibleActionButton : public CBaseActionButton
{
public:
	// Size 0 × 0.
	explicit CGUIInvisibleActionButton(Objects::IConstAction& action);
	~CGUIInvisibleActionButton() override;

	Graphics::C2DEmptyGraphics* GetGraphics() override { return &m_Painter; }
	const Graphics::C2DEmptyGraphics* GetGraphics() const override { return &m_Painter; }

private:
	Graphics::C2DEmptyGraphics m_Painter;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
