/*
 * Keeps a film-strip painter's selection in step with both the viewer's normalised position and
 * the pushable state's look. One command listens to both events and re-selects through Select, and
 * a change of frame count re-selects as well.
 */
#include "Pellix/DataModel/GUIWidgets/CParamKnobGraphics.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{
const int32_t kLooks = 5;
}

CParamKnobGraphics::CParamKnobGraphics(Controls::IParamViewer& viewer,
                                       const Core::TIConstValue<PushableWidget::EStateValue>& state)
    : CParamFilmStripGraphics(viewer, 1, kLooks), m_State(&state),
      m_ValueCommand(this)
{
	GetViewer().GetPositionChangedEvent().AddListener(&m_ValueCommand);
	m_State->GetValueChangedEvent().AddListener(&m_ValueCommand);
	// Run once here so the first frame already matches the current look and position, before
	// either event fires.
	OnValueChanged();
}

CParamKnobGraphics::~CParamKnobGraphics()
{
	// Removes the command from both events it joined in the constructor, so neither can call a
	// destroyed painter.
	GetViewer().GetPositionChangedEvent().RemoveListener(&m_ValueCommand);
	m_State->GetValueChangedEvent().RemoveListener(&m_ValueCommand);
}

void CParamKnobGraphics::OnValueChanged()
{
	Select(m_State->GetValue());
}

void CParamKnobGraphics::SetImagesCount(int32_t count)
{
	ApplyImagesCount(count, kLooks);
	// A position the viewer keeps selects another frame of the new count.
	OnValueChanged();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
