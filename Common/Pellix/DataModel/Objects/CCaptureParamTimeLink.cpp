#include "Pellix/DataModel/Objects/CCaptureParamTimeLink.h"

#include <algorithm>

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

CCaptureParamTimeLink::CCaptureParamTimeLink(System::ITimerProvider& timerProvider,
                                             const IConstCaptureParam* source, ICaptureParam* destination,
                                             const System::IMonotonicClock* clock)
    : TCaptureObjectTimeLink<const IConstCaptureParam, ICaptureParam>(timerProvider, source, destination,
                                                                      clock),
      m_Start(0.0f), m_Target(0.0f)
{
}

bool CCaptureParamTimeLink::PrepareAnimation()
{
	if (m_Source == nullptr || m_Destination == nullptr)
		return false;
	m_Start = m_Destination->GetValue();
	const IConstParamInfo& info = m_Destination->GetInfo();
	m_Target = std::max(std::min(m_Source->GetValue(), info.GetMax()), info.GetMin());
	// A NaN on either side is nothing to animate.
	return m_Target < m_Start || m_Target > m_Start;
}

bool CCaptureParamTimeLink::ApplyProgress(double progress)
{
	if (m_Destination == nullptr)
		return true;
	const float present = m_Destination->GetValue();
	if (!(present < m_Target || present > m_Target))
		return false;
	// The last step lands on the target itself, which the interpolation may miss by a rounding.
	const float value =
	    progress >= 1.0 ? m_Target : static_cast<float>(progress) * (m_Target - m_Start) + m_Start;
	m_Destination->SetValue(value);
	return true;
}

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
