// The film-strip parameter button of a skin: shows the frame of the parameter's position in the strip
// of its current look, and steps the parameter to its next position on every click or push key.
#pragma once

#include "Pellix/DataModel/GUIWidgets/CBaseParamButton.h"
#include "Pellix/DataModel/GUIWidgets/CParamKnobGraphics.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

class CGUIImageParamButton : public CBaseParamButton
{
public:
	// The strip starts with one frame and the control with its parameter's own steps, until
	// SetImagesCount gives both the skin's count.
	explicit CGUIImageParamButton(ICaptureParam& param);
	~CGUIImageParamButton() override;

	CParamKnobGraphics* GetGraphics() override { return &m_Painter; }
	const CParamKnobGraphics* GetGraphics() const override { return &m_Painter; }

private:
	CParamKnobGraphics m_Painter;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
