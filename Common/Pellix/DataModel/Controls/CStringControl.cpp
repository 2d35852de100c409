/*
 * Makes the viewed string editable: values and capture gestures go to the writable string, and the
 * control's own started and ended events fire first, only when m_Capturing actually changes.
 */
#include "Pellix/DataModel/Controls/CStringControl.h"

namespace Pellix
{
namespace DataModel
{
namespace Controls
{

CStringControl::CStringControl(ICaptureString& string) : CBaseStringViewer(string), m_WritableString(&string)
{
}

void CStringControl::StartCapture()
{
	if (m_Capturing)
		return;
	m_Capturing = true;
	m_CaptureStartedEvent.Notify();
	m_WritableString->StartCapture();
}

void CStringControl::StopCapture()
{
	if (!m_Capturing)
		return;
	m_Capturing = false;
	m_CaptureEndedEvent.Notify();
	m_WritableString->StopCapture();
}

void CStringControl::Connect(ICaptureString& string)
{
	m_WritableString = &string;
	// Both the writing pointer and the viewed string now name the same object.
	SetString(string);
}

} // namespace Controls
} // namespace DataModel
} // namespace Pellix
