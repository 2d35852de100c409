#include "Pellix/DataModel/Objects/CCaptureParam.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

CCaptureParam::CCaptureParam() : m_Value(0.0f), m_Capturing(false) {}

void CCaptureParam::SetValue(float value)
{
	// A NaN passes the lower test and fails the upper one, so it ends at the maximum.
	if (value < m_Info.GetMin())
		value = m_Info.GetMin();
	if (!(m_Info.GetMax() >= value))
		value = m_Info.GetMax();
	if (value != m_Value)
	{
		m_Value = value;
		m_ValueChangedEvent.Notify();
	}
	m_ValueSetEvent.Notify();
}

void CCaptureParam::StartCapture()
{
	if (m_Capturing)
		return;
	m_Capturing = true;
	m_CaptureStartedEvent.Notify();
}

void CCaptureParam::StopCapture()
{
	if (!m_Capturing)
		return;
	m_Capturing = false;
	m_CaptureEndedEvent.Notify();
}

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
