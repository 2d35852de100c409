// The image toggle switch of a skin: one image per look, the pushed one while the switch is held, and
// the parameter at its position-1 end for exactly that time.
#pragma once

#include "Pellix/DataModel/GUIWidgets/CBaseParamToggleSwitch.h"
#include "Pellix/DataModel/GUIWidgets/CPushableImageWidgetGraphics.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

class CGUIImageParamToggleSwitch : public CBaseParamToggleSwitch
{
public:
	// The five image slots start empty.
	explicit CGUIImageParamToggleSwitch(ICaptureParam& param);
	~CGUIImageParamToggleSwitch() override;

	CPushableImageWidgetGraphics* GetGraphics() override { return &m_Painter; }
	const CPushableImageWidgetGraphics* GetGraphics() const override { return &m_Painter; }

private:
	CPushableImageWidgetGraphics m_Painter;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
