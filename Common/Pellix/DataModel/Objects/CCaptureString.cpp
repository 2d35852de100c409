/*
 * Holds a text as an observable value. The editable form stores each new text through StoreValue
 * before notifying, and reports gesture start and end only when the capturing flag actually
 * changes.
 */
#include "Pellix/DataModel/Objects/CCaptureString.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

CConstCaptureString::CConstCaptureString(const char* text) : m_Value(text), m_Capturing(false) {}

CCaptureString::CCaptureString() : CConstCaptureString(nullptr) {}

void CCaptureString::SetValue(const char* text)
{
	// CCharString compares a null text as "".
	if (m_Value == text)
		return;
	StoreValue(text);
	m_ValueChangedEvent.Notify();
}

void CCaptureString::StoreValue(const char* text)
{
	m_Value = text;
}

void CCaptureString::StartCapture()
{
	if (m_Capturing)
		return;
	m_Capturing = true;
	m_CaptureStartedEvent.Notify();
}

void CCaptureString::StopCapture()
{
	if (!m_Capturing)
		return;
	m_Capturing = false;
	m_CaptureEndedEvent.Notify();
}

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
