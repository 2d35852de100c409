// The film-strip meter: a display widget that shows a float parameter as one frame of a film strip,
// chosen from the parameter's normalised position, with one strip for the enabled widget and one for
// the disabled widget. It takes no input.
#pragma once

#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/TValue.h"
#include "Pellix/DataModel/Controls/CBaseParamViewer.h"
#include "Pellix/DataModel/GUIWidgets/CInactiveWidgetState.h"
#include "Pellix/DataModel/GUIWidgets/CParamFilmStripGraphics.h"
#include "Pellix/GUI/CLightWidget.h"

#include <cstdint>

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

// Image 0 of the catalog is the inactive strip, image 1 the active one.
class CGUIImageParamMeterGraphics : public CParamFilmStripGraphics
{
public:
	// Neither is owned; both must outlive the painter. The viewer's step count follows the frame
	// count.
	CGUIImageParamMeterGraphics(Controls::IParamViewer& viewer,
	                            const Core::TIConstValue<InactiveWidget::EStateValue>& state);
	~CGUIImageParamMeterGraphics() override;

	// Selects the frame of the viewer's position and the strip of the state.
	void Update();

	// Frames per strip, held to 1..32767; also the viewer's step count. Invalidates only when the
	// frame shown changes with it.
	void SetImagesCount(int32_t count);

private:
	const Core::TIConstValue<InactiveWidget::EStateValue>* m_State;
	Core::TCommand<CGUIImageParamMeterGraphics> m_UpdateCommand;
};

class CGUIImageParamMeter : public GUI::CLightWidget
{
public:
	// The parameter is shown until the viewer is connected to another one; it must outlive that.
	explicit CGUIImageParamMeter(const IConstCaptureParam& param);
	~CGUIImageParamMeter() override;

	CGUIImageParamMeterGraphics* GetGraphics() override { return &m_Painter; }
	const CGUIImageParamMeterGraphics* GetGraphics() const override { return &m_Painter; }
	// What the connect commands bind to a model parameter.
	Controls::CParamViewer& GetViewer() { return m_Viewer; }

private:
	// In this order: the state follows the widget, the painter follows both.
	Controls::CParamViewer m_Viewer;
	CInactiveWidgetState m_State;
	CGUIImageParamMeterGraphics m_Painter;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
