/*
 * Stores a text and a gesture flag, and fires its events on every value write and on each change
 * of the flag.
 */
#include "Pellix/DataModel/CCaptureText.h"

namespace Pellix
{
namespace DataModel
{

CCaptureText::CCaptureText(const char* text) : m_Text(text), m_Capturing(false) {}

void CCaptureText::SetValue(const char* text)
{
	m_Text = text;
	m_ValueChangedEvent.Notify();
}

void CCaptureText::StartCapture()
{
	// A repeated start is ignored, so each gesture announces one start.
	if (m_Capturing)
		return;
	m_Capturing = true;
	m_CaptureStartedEvent.Notify();
}

void CCaptureText::StopCapture()
{
	if (!m_Capturing)
		return;
	m_Capturing = false;
	m_CaptureEndedEvent.Notify();
}

} // namespace DataModel
} // namespace Pellix
