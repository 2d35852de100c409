#include "Pellix/DataModel/GUIWidgets/CGUIImageParamMeter.h"

#include "Pellix/DataModel/GUIWidgets/IndexFunctions.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{
const int32_t kDefaultImagesCount = 2;
}

CGUIImageParamMeterGraphics::CGUIImageParamMeterGraphics(
    Controls::IParamViewer& viewer, const Core::TIConstValue<InactiveWidget::EStateValue>& state)
    // The strip agrees with the default count before any SetImagesCount; the viewer keeps its own
    // steps until then. The catalog holds two strips per frame count.
    : CParamFilmStripGraphics(viewer, kDefaultImagesCount, 2 * kDefaultImagesCount), m_State(&state),
      m_UpdateCommand(this, &CGUIImageParamMeterGraphics::Update)
{
	GetViewer().GetPositionChangedEvent().AddListener(&m_UpdateCommand);
	m_State->GetValueChangedEvent().AddListener(&m_UpdateCommand);
	Update();
}

CGUIImageParamMeterGraphics::~CGUIImageParamMeterGraphics()
{
	GetViewer().GetPositionChangedEvent().RemoveListener(&m_UpdateCommand);
	m_State->GetValueChangedEvent().RemoveListener(&m_UpdateCommand);
}

void CGUIImageParamMeterGraphics::Update()
{
	Select(m_State->GetValue());
}

void CGUIImageParamMeterGraphics::SetImagesCount(int32_t count)
{
	ApplyImagesCount(count, 2 * ClampImagesCount(count));
	// A position the viewer keeps selects another frame of the new count, so the frame is chosen
	// again.
	Update();
}

CGUIImageParamMeter::CGUIImageParamMeter(const IConstCaptureParam& param)
    : m_Viewer(param), m_State(*this), m_Painter(m_Viewer, m_State)
{
	ConnectGraphics();
	SetMouseSensitive(false);
}

CGUIImageParamMeter::~CGUIImageParamMeter()
{
	DisconnectGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
