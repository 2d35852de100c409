// The image action button of a skin: one image per look, the pushed one while the button is held; a
// click released over it, or Return, runs its model action.
#pragma once

#include "Pellix/DataModel/GUIWidgets/CBaseActionButton.h"
#include "Pellix/DataModel/GUIWidgets/CPushableImageWidgetGraphics.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

class CGUIImageActionButton : public CBaseActionButton
{
public:
	// The five image slots start empty.
	explicit CGUIImageActionButton(Objects::IConstAction& action);
	~CGUIImageActionButton() override;

	CPushableImageWidgetGraphics* GetGraphics() override { return &m_Painter; }
	const CPushableImageWidgetGraphics* GetGraphics() const override { return &m_Painter; }

private:
	CPushableImageWidgetGraphics m_Painter;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
