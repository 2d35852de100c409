// A multiple link of parameters: the sources' values combined by a mux function, plain or each
// normalized to its own range, optionally reversed, and written only when the changed source lies
// inside the trigger window. With "max", reverse and a lower trigger of 1, a group of switches
// keeps at most the last one switched on.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/DataModel/IReverse.h"
#include "Pellix/DataModel/Objects/IParamInfo.h"
#include "Pellix/DataModel/Objects/MuxFunctions.h"
#include "Pellix/DataModel/TICaptureObject.h"
#include "Pellix/DataModel/TMultipleCaptureObjectLink.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

class CMultipleCaptureParamLink : public TMultipleCaptureObjectLink<const IConstCaptureParam, ICaptureParam>,
                                  public virtual IReverse
{
public:
	// Mux "max", plain, not reversed, no trigger bounds.
	CMultipleCaptureParamLink();

	// The setters of the function, the mode and the reversal re-apply at once when the link is
	// active and not trigger on modify, also while paused.
	void SetMuxFunction(MuxFunction function);
	void SetNormalized(bool normalized);
	// The bounds only store; they count from the next write. In normalized mode they apply to the
	// normalized values.
	void SetTriggerMin(float value) { m_TriggerMin = value; }
	void SetTriggerMax(float value) { m_TriggerMax = value; }
	void EnableTriggerMin(bool enable) { m_TriggerMinOn = enable; }
	void EnableTriggerMax(bool enable) { m_TriggerMaxOn = enable; }

	// The reverse-changed event fires after the destinations were written, only on a change.
	void SetReverse(bool reverse) override;
	bool IsReverse() const override { return m_Reverse; }
	Core::IEventProvider& GetReverseChangedEvent() const override { return m_ReverseChangedEvent; }

protected:
	void Update(const IConstCaptureParam* changed) override;

private:
	// True for null; a NaN fails the lower bound and passes the upper one.
	bool IsTriggered(const IConstCaptureParam* object) const;
	float Combine() const;
	void Reapply();

	bool m_Reverse;
	MuxFunction m_MuxFunction;
	mutable Core::CEventProvider m_ReverseChangedEvent;
	bool m_Normalized;
	float m_TriggerMin;
	float m_TriggerMax;
	bool m_TriggerMinOn;
	bool m_TriggerMaxOn;
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
