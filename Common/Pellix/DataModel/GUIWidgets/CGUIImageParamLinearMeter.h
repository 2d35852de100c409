// The linear meter: a display widget that shows a float parameter as a course filled up to the
// parameter's normalised position with a thumb on that position, in its enabled or its disabled
// images. It takes no input.
#pragma once

#include "Pellix/DataModel/Controls/CBaseParamViewer.h"
#include "Pellix/DataModel/GUIWidgets/TGUISkinParamLinearMeterGraphics.h"
#include "Pellix/GUI/CLightWidget.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

class CGUIImageParamLinearMeter : public GUI::CLightWidget
{
public:
	// The parameter is shown until the viewer is connected to another one; it must outlive that.
	// The course starts vertical, and the meter is not mouse sensitive.
	explicit CGUIImageParamLinearMeter(const IConstCaptureParam& param);
	~CGUIImageParamLinearMeter() override;

	CGUIImageParamLinearMeterGraphics* GetGraphics() override { return &m_Painter; }
	const CGUIImageParamLinearMeterGraphics* GetGraphics() const override { return &m_Painter; }
	// What the connect commands bind to a model parameter.
	Controls::CParamViewer& GetViewer() { return m_Viewer; }

private:
	// The painter follows the viewer and the widget's own state.
	Controls::CParamViewer m_Viewer;
	CGUIImageParamLinearMeterGraphics m_Painter;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
