#include "Pellix/Core/CCapture.h"

namespace Pellix
{
namespace Core
{

void CCapture::StartCapture()
{
	if (m_Capturing)
		return;
	// The flag changes first so that listeners see the gesture as under way.
	m_Capturing = true;
	m_CaptureStartedEvent.Notify();
}

void CCapture::StopCapture()
{
	if (!m_Capturing)
		return;
	m_Capturing = false;
	m_CaptureEndedEvent.Notify();
}

} // namespace Core
} // namespace Pellix
