#include "Pellix/DataModel/Controls/CParamTextControl.h"

#include "Pellix/Core/StringFunctions.h"

#include <cmath>

namespace Pellix
{
namespace DataModel
{
namespace Controls
{

CParamTextControl::CParamTextControl(ICaptureParam& param)
    : CBaseParamTextViewer(param), m_WritableParam(&param), m_Editing(false)
{
}

void CParamTextControl::Connect(ICaptureParam& param)
{
	if (&param != m_WritableParam)
		StopCapture();
	m_WritableParam = &param;
	SetParam(param);
}

void CParamTextControl::StartCapture()
{
	m_Editing = true;
	m_WritableParam->StartCapture();
}

void CParamTextControl::StopCapture()
{
	if (!m_Editing)
		return;
	m_Editing = false;
	m_WritableParam->StopCapture();
}

void CParamTextControl::SetValue(const char* text)
{
	double number = 0.0;
	const int32_t used = Core::ParseDouble(text, number);
	// Copied before the parameter changes: the typed text may be this viewer's own text.
	m_Text = Core::CCharString(text);
	// "nan" parses, but names no value to set.
	if (used > 0 && !std::isnan(number))
	{
		// Limited in double: a typed number beyond the float range may not be converted to float.
		const Objects::IConstParamInfo& info = m_WritableParam->GetInfo();
		if (number < info.GetMin())
			number = info.GetMin();
		if (number > info.GetMax())
			number = info.GetMax();
		// A value typed outside a gesture (the box rebound while its text was edited) is still one
		// edit for whoever records gestures: the host's automation, the undo history.
		const bool ownGesture = !m_WritableParam->IsCapturing();
		if (ownGesture)
			m_WritableParam->StartCapture();
		m_WritableParam->SetValue(static_cast<float>(number));
		if (ownGesture)
			m_WritableParam->StopCapture();
	}
	m_ValueChangedEvent.Notify();
	Update();
}

} // namespace Controls
} // namespace DataModel
} // namespace Pellix
