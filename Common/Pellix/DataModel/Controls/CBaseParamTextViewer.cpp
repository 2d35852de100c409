/*
 * Renders a parameter's value as text through a CParamDataToText converter, and passes the
 * parameter's gesture events on to its own providers. Changes of the value, the info and the
 * converter all lead to Update, which renders afresh and notifies only when the text differs.
 * SetParam moves the four parameter listeners from the old parameter to the new one.
 */
#include "Pellix/DataModel/Controls/CBaseParamTextViewer.h"

namespace Pellix
{
namespace DataModel
{
namespace Controls
{

CBaseParamTextViewer::CBaseParamTextViewer(const IConstCaptureParam& param)
    : m_ValueToText("%.1f", false, "{text_value} {unit}"), m_Param(&param),
      m_ValueListener(this, &CBaseParamTextViewer::Update),
      m_CaptureStartedListener(&m_CaptureStartedEvent, &Core::CEventProvider::Notify),
      m_CaptureEndedListener(&m_CaptureEndedEvent, &Core::CEventProvider::Notify),
      m_InfoListener(this, &CBaseParamTextViewer::UpdateInfo)
{
	// m_Param already points at param, so SetParam's removals find nothing; its additions and its
	// first render set the viewer up.
	SetParam(param);
	// The type is looked at only here: it matters only for templates that print "{value}" and the
	// limits with the viewer's own format.
	const int type = param.GetInfo().GetType();
	// These types show whole numbers, so a value of 1 prints "1" rather than "1.0".
	if (type == Objects::kParamTypeBoolean || type == Objects::kParamTypeInteger ||
	    type == Objects::kParamTypeTrigger)
		m_ValueToText.SetFormat("%.0f");
	m_ValueToText.GetChangedEvent().AddListener(&m_ValueListener);
}

CBaseParamTextViewer::~CBaseParamTextViewer()
{
	m_Param->GetValueChangedEvent().RemoveListener(&m_ValueListener);
	m_Param->GetCaptureStartedEvent().RemoveListener(&m_CaptureStartedListener);
	m_Param->GetCaptureEndedEvent().RemoveListener(&m_CaptureEndedListener);
	m_Param->GetInfo().GetChangedEvent().RemoveListener(&m_InfoListener);
	m_ValueToText.GetChangedEvent().RemoveListener(&m_ValueListener);
}

void CBaseParamTextViewer::SetParam(const IConstCaptureParam& param)
{
	m_Param->GetValueChangedEvent().RemoveListener(&m_ValueListener);
	m_Param->GetCaptureStartedEvent().RemoveListener(&m_CaptureStartedListener);
	m_Param->GetCaptureEndedEvent().RemoveListener(&m_CaptureEndedListener);
	m_Param->GetInfo().GetChangedEvent().RemoveListener(&m_InfoListener);
	m_Param = &param;
	m_Param->GetValueChangedEvent().AddListener(&m_ValueListener);
	m_Param->GetCaptureStartedEvent().AddListener(&m_CaptureStartedListener);
	m_Param->GetCaptureEndedEvent().AddListener(&m_CaptureEndedListener);
	m_Param->GetInfo().GetChangedEvent().AddListener(&m_InfoListener);
	m_ValueToText.SetParamInfo(m_Param->GetInfo());
	Update();
}

void CBaseParamTextViewer::UpdateInfo()
{
	m_ValueToText.SetParamInfo(m_Param->GetInfo());
	Update();
}

void CBaseParamTextViewer::Update()
{
	char* text = nullptr;
	m_ValueToText.ToText(text, m_Param->GetValue());
	// When the text is equal, the fresh buffer is freed and no event fires.
	if (m_Text == text)
	{
		delete[] text;
		return;
	}
	// m_Text takes over the buffer that ToText allocated; on the equal path above that buffer is
	// freed with delete[] instead.
	m_Text.Attach(text);
	m_ValueChangedEvent.Notify();
}

} // namespace Controls
} // namespace DataModel
} // namespace Pellix
