/*
 * Ties native controls to capture parameters through value-changed listeners that are added in
 * each constructor and removed in each destructor. The check box re-reads the parameter on every
 * change, on Invalidate and after native creation, and writes through a capture gesture when
 * clicked. The edit box reads and writes through a CSettingsParamText, which formats values with
 * its converter and parses typed text. When an entry leaves the value unchanged, that object
 * raises its own changed event so the box shows the value again.
 */
#include "Pellix/Audio/Plugin/Editor/SettingsParamControls.h"

#include "Pellix/Core/StringFunctions.h"
#include "Pellix/DataModel/Objects/IParamInfo.h"

#include <cmath>

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

CSettingsCheckBox::CSettingsCheckBox(DataModel::ICaptureParam& param)
    : m_Param(param), m_ValueListener(this, &CSettingsCheckBox::Refresh)
{
	// The listener is removed in the destructor, which is why the parameter must outlive the box.
	m_Param.GetValueChangedEvent().AddListener(&m_ValueListener);
}

CSettingsCheckBox::~CSettingsCheckBox()
{
	m_Param.GetValueChangedEvent().RemoveListener(&m_ValueListener);
}

void CSettingsCheckBox::OnClicked()
{
	// The click is bracketed by a capture, so it is one gesture, and the value is written as
	// exactly 1 or 0 whatever the range.
	m_Param.StartCapture();
	m_Param.SetValue(IsChecked() ? 1.0f : 0.0f);
	m_Param.StopCapture();
}

void CSettingsCheckBox::Invalidate()
{
	CCheckBoxBase::Invalidate();
	Refresh();
}

bool CSettingsCheckBox::CreateNative(GUI::IWidget* parent)
{
	const bool created = CCheckBoxBase::CreateNative(parent);
	Refresh();
	return created;
}

void CSettingsCheckBox::Refresh()
{
	// The position in the range, so that a range other than 0 to 1 checks in its upper half.
	const DataModel::Objects::IConstParamInfo& info = m_Param.GetInfo();
	const float span = info.GetMax() - info.GetMin();
	// For a range of 20 to 100, a value of 70 gives 50/80 = 0.625 and the box is checked; a value
	// of 60 gives exactly 0.5 and it is not. With a zero or negative span, the raw value is
	// compared with 0.5.
	const float position = span > 0.0f ? (m_Param.GetValue() - info.GetMin()) / span : m_Param.GetValue();
	SetChecked(position > 0.5f);
}

CSettingsParamText::CSettingsParamText(DataModel::ICaptureParam& param, const char* format)
    : m_Param(param), m_Converter(format), m_ParamListener(this, &CSettingsParamText::OnParamChanged)
{
	m_Param.GetValueChangedEvent().AddListener(&m_ParamListener);
}

CSettingsParamText::~CSettingsParamText()
{
	m_Param.GetValueChangedEvent().RemoveListener(&m_ParamListener);
}

const char* CSettingsParamText::GetValue() const
{
	char* text = nullptr;
	m_Converter.ToText(text, m_Param.GetValue());
	m_Text.Attach(text);
	return m_Text.GetString();
}

void CSettingsParamText::SetValue(const char* text)
{
	double value = 0.0;
	// Text that fails to parse, or parses to an infinity or NaN, falls through to the notification
	// below.
	if (text != nullptr && Core::ParseDouble(text, value) > 0 && std::isfinite(value))
	{
		// A value the parameter clamps or ignores leaves it equal to before. For example, typing
		// 5.0 over 5 sends no event from the parameter, so the notification below has to.
		const float before = m_Param.GetValue();
		m_Param.SetValue(static_cast<float>(value));
		// A change is announced by the parameter already.
		if (m_Param.GetValue() != before)
			return;
	}
	// Nothing taken: the box shows the value again.
	m_ValueChangedEvent.Notify();
}

CSettingsEditBox::CSettingsEditBox(DataModel::ICaptureParam& param, const char* format)
    : SSettingsParamTextHolder(param, format), CTextEditBoxBase(&m_Text)
{
	SetChangeOnType(false);
}

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
