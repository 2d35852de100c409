// The parameter link that glides: the destination moves in a straight line from where it stands to
// the source's value, limited to the destination's range, over the link's duration.
#pragma once

#include "Pellix/DataModel/Objects/IParamInfo.h"
#include "Pellix/DataModel/TCaptureObjectTimeLink.h"
#include "Pellix/DataModel/TICaptureObject.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

class CCaptureParamTimeLink : public TCaptureObjectTimeLink<const IConstCaptureParam, ICaptureParam>
{
public:
	CCaptureParamTimeLink(System::ITimerProvider& timerProvider, const IConstCaptureParam* source,
	                      ICaptureParam* destination, const System::IMonotonicClock* clock = nullptr);

protected:
	bool PrepareAnimation() override;
	bool ApplyProgress(double progress) override;

private:
	float m_Start;
	float m_Target;
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
