/*
 * Keeps two parameters in step through their events. Enable subscribes to both parameters and
 * syncs the second from the first. Each value change runs Propagate, which maps the value with
 * Transfer and writes it into the other parameter; m_Depth and the link update scope stop that
 * write from echoing back without end. Forwarded gestures are marked by flags, so switching off
 * ends only the gestures the connection began. The curve, reversal, normalization and diff-mode
 * setters re-sync from the first parameter while active.
 */
#include "Pellix/DataModel/Objects/CCaptureParamConnection.h"
#include "Pellix/DataModel/CLinkUpdateScope.h"

#include "Pellix/Math/FunctionsLibrary.h"
#include "Pellix/Math/ResponseCurves.h"

#include <utility>

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

namespace
{
// A NaN on either side counts as equal, as parameters compare values.
bool SameValue(float a, float b)
{
	return !(a < b || a > b);
}

float LimitToUnit(float value)
{
	if (value < 0.0f)
		return 0.0f;
	if (value > 1.0f)
		return 1.0f;
	return value;
}
} // namespace

CCaptureParamConnection::CCaptureParamConnection(ICaptureParam* second, ICaptureParam* first)
    : m_First(first), m_Second(second), m_Active(false), m_Forward(nullptr), m_Inverse(nullptr), m_Reverse(false),
      m_Normalized(false), m_Constrained(false), m_Depth(0), m_DiffMode(false), m_LastFirst(0.0f),
      m_LastSecond(0.0f), m_Paused(false), m_ForwardedToSecond(false), m_ForwardedToFirst(false)
{
	// Linear until SetResponseCurve; Transfer needs both pointers set.
	Math::GetResponseCurveFunctions(kParamValueCurveLinear, m_Forward, m_Inverse);
}

CCaptureParamConnection::~CCaptureParamConnection()
{
	Enable(false);
}

void CCaptureParamConnection::Subscribe(ICaptureParam& param, SListeners& listeners,
                                        void (CCaptureParamConnection::*valueChanged)(),
                                        void (CCaptureParamConnection::*captureStarted)(),
                                        void (CCaptureParamConnection::*captureEnded)())
{
	listeners.valueChanged = new CCommand(this, valueChanged);
	param.GetValueChangedEvent().AddListener(listeners.valueChanged);
	listeners.captureStarted = new CCommand(this, captureStarted);
	param.GetCaptureStartedEvent().AddListener(listeners.captureStarted);
	listeners.captureEnded = new CCommand(this, captureEnded);
	param.GetCaptureEndedEvent().AddListener(listeners.captureEnded);
}

void CCaptureParamConnection::Unsubscribe(ICaptureParam& param, SListeners& listeners)
{
	// The true argument hands deletion of each listener to the event; the next Subscribe allocates
	// fresh ones.
	param.GetValueChangedEvent().RemoveListener(listeners.valueChanged, true);
	param.GetCaptureStartedEvent().RemoveListener(listeners.captureStarted, true);
	param.GetCaptureEndedEvent().RemoveListener(listeners.captureEnded, true);
}

void CCaptureParamConnection::Enable(bool enable)
{
	// With a parameter missing only the flag changes, so an enabled state is kept until both
	// parameters are present.
	if (m_First == nullptr || m_Second == nullptr)
	{
		const bool changed = enable != m_Active;
		m_Active = enable;
		if (changed)
			m_EnabledChangedEvent.Notify();
		return;
	}
	if (enable)
	{
		if (m_Active)
			return;
		// A gesture already under way gets no start event, so it is mirrored here. The second side
		// is checked only when the first is not capturing, so at most one direction is forwarded.
		if (m_First->IsCapturing())
			OnFirstCaptureStarted();
		Subscribe(*m_First, m_FirstListeners, &CCaptureParamConnection::OnFirstValueChanged,
		          &CCaptureParamConnection::OnFirstCaptureStarted, &CCaptureParamConnection::OnFirstCaptureEnded);
		if (!m_First->IsCapturing() && m_Second->IsCapturing())
			OnSecondCaptureStarted();
		Subscribe(*m_Second, m_SecondListeners, &CCaptureParamConnection::OnSecondValueChanged,
		          &CCaptureParamConnection::OnSecondCaptureStarted, &CCaptureParamConnection::OnSecondCaptureEnded);
		// The last values are taken before the sync. In diff mode the sync then adds T(first) -
		// T(first) and leaves the second where it is; otherwise the second is set to T(first).
		m_Active = true;
		m_LastFirst = m_First->GetValue();
		m_LastSecond = m_Second->GetValue();
		OnFirstValueChanged();
		m_EnabledChangedEvent.Notify();
		return;
	}
	Unsubscribe(*m_Second, m_SecondListeners);
	Unsubscribe(*m_First, m_FirstListeners);
	// Only the gestures this connection started are ended; a gesture begun on either side by its
	// own user goes on.
	if (m_ForwardedToSecond)
		OnFirstCaptureEnded();
	if (m_ForwardedToFirst)
		OnSecondCaptureEnded();
	const bool changed = m_Active;
	m_Active = false;
	if (changed)
		m_EnabledChangedEvent.Notify();
}

void CCaptureParamConnection::Pause(bool pause)
{
	if (pause == m_Paused)
		return;
	m_Paused = pause;
	if (!pause && m_Active)
	{
		// Re-enabling syncs the second from the first, catching up on value changes missed while
		// paused.
		Enable(false);
		Enable(true);
	}
}

void CCaptureParamConnection::Disconnect()
{
	SetFirstParam(nullptr);
	SetSecondParam(nullptr);
}

void CCaptureParamConnection::SetFirstParam(ICaptureParam* param)
{
	const bool wasActive = m_Active;
	Enable(false);
	m_First = param;
	Enable(wasActive);
}

void CCaptureParamConnection::SetSecondParam(ICaptureParam* param)
{
	const bool wasActive = m_Active;
	Enable(false);
	m_Second = param;
	Enable(wasActive);
}

float CCaptureParamConnection::Transfer(float x, bool fromFirst) const
{
	const IConstParamInfo& firstInfo = m_First->GetInfo();
	// The second parameter's range is where the reversal happens, in both directions.
	const IConstParamInfo& secondInfo = m_Second->GetInfo();
	const IConstParamInfo& giving = fromFirst ? firstInfo : secondInfo;
	const IConstParamInfo& receiving = fromFirst ? secondInfo : firstInfo;
	if (m_Normalized)
	{
		// Example, linear and not reversed: x = 3 in a first range of 0 to 10 gives n = 0.3, which
		// becomes 30 in a second range of 0 to 100. Reversed, n becomes 0.7 and the result 70.
		float n = Math::FunctionsLibrary::NormalizeValue(x, giving.GetMin(), giving.GetMax());
		if (fromFirst)
		{
			n = m_Forward->Evaluate(n);
			if (m_Reverse)
				n = 1.0f - n;
		}
		else
		{
			// Reversal is undone before the inverse, mirroring the forward order, so a round trip
			// returns the starting value.
			if (m_Reverse)
				n = 1.0f - n;
			n = m_Inverse->Evaluate(n);
		}
		return Math::FunctionsLibrary::DenormalizeValue(LimitToUnit(n), receiving.GetMin(), receiving.GetMax());
	}
	if (fromFirst)
	{
		const float y = m_Forward->Evaluate(x);
		// Without normalization the reversal mirrors within the second range: with a range of 0 to
		// 10, y = 2 becomes 0 + (10 - 2) = 8.
		return m_Reverse ? secondInfo.GetMin() + (secondInfo.GetMax() - y) : y;
	}
	const float y = m_Reverse ? secondInfo.GetMin() + (secondInfo.GetMax() - x) : x;
	return m_Inverse->Evaluate(y);
}

void CCaptureParamConnection::Propagate(bool fromFirst)
{
	if (m_Paused)
		return;
	const ICaptureParam* notifying = fromFirst ? m_First : m_Second;
	// When the scope refuses, nothing is written and the last values stay as they were.
	const CLinkUpdateScope scope(notifying != nullptr ? &notifying->GetValueChangedEvent() : nullptr);
	if (!scope.IsAllowed())
		return;
	// The write to the receiver raises its value-changed event, which re-enters here at depth 2.
	++m_Depth;
	// Relative or unconstrained, the receiving parameter's own notification ends here.
	if ((!m_Constrained || m_DiffMode) && m_Depth > 1)
	{
		--m_Depth;
		return;
	}
	if (m_First == nullptr || m_Second == nullptr)
	{
		--m_Depth;
		return;
	}
	ICaptureParam* giving = m_First;
	ICaptureParam* receiving = m_Second;
	if (!fromFirst)
		std::swap(giving, receiving);
	if (m_DiffMode)
	{
		const float last = fromFirst ? m_LastFirst : m_LastSecond;
		// In float, in this order: the receiver's own value plus the new transfer, less the old.
		const float moved = receiving->GetValue() + Transfer(giving->GetValue(), fromFirst);
		// Example, linear: the receiver is at 5 and the giver moved from 2 to 3, so the result is
		// 5 + 3 - 2 = 6.
		receiving->SetValue(moved - Transfer(last, fromFirst));
	}
	else
	{
		// Only constrained absolute mode lets the call at depth 2 go on. If the receiver clamps 12
		// to 10, the giver is set from 10 through the opposite transfer.
		const float y = Transfer(giving->GetValue(), fromFirst);
		receiving->SetValue(y);
		// The receiver clamped the value: bring the giver back in step, once.
		if (!SameValue(receiving->GetValue(), y) && m_Constrained && m_Depth == 1)
			Propagate(!fromFirst);
	}
	// Checked again because a listener run inside SetValue may have cleared a parameter.
	if (m_First != nullptr && m_Second != nullptr)
	{
		m_LastFirst = m_First->GetValue();
		m_LastSecond = m_Second->GetValue();
	}
	--m_Depth;
}

void CCaptureParamConnection::OnFirstValueChanged()
{
	Propagate(true);
}

void CCaptureParamConnection::OnSecondValueChanged()
{
	Propagate(false);
}

// A gesture is forwarded only to a parameter that is not in one already: the echo of a forwarded
// gesture must not claim the originator's gesture, or switching off would end it under the user.
void CCaptureParamConnection::OnFirstCaptureStarted()
{
	if (m_Second == nullptr || m_Second->IsCapturing())
		return;
	m_ForwardedToSecond = true;
	m_Second->StartCapture();
}

void CCaptureParamConnection::OnFirstCaptureEnded()
{
	m_ForwardedToSecond = false;
	if (m_Second != nullptr)
		m_Second->StopCapture();
}

void CCaptureParamConnection::OnSecondCaptureStarted()
{
	if (m_First == nullptr || m_First->IsCapturing())
		return;
	m_ForwardedToFirst = true;
	m_First->StartCapture();
}

void CCaptureParamConnection::OnSecondCaptureEnded()
{
	m_ForwardedToFirst = false;
	if (m_First != nullptr)
		m_First->StopCapture();
}

void CCaptureParamConnection::SetReverse(bool reverse)
{
	if (reverse == m_Reverse)
		return;
	m_Reverse = reverse;
	if (m_Active)
		OnFirstValueChanged();
	m_ReverseChangedEvent.Notify();
}

void CCaptureParamConnection::SetNormalized(bool normalized)
{
	if (normalized == m_Normalized)
		return;
	m_Normalized = normalized;
	if (m_Active)
		OnFirstValueChanged();
}

void CCaptureParamConnection::SetDiffMode(bool diffMode)
{
	if (diffMode == m_DiffMode)
		return;
	m_DiffMode = diffMode;
	// Leaving diff mode re-syncs to the absolute mapping; entering it moves nothing.
	if (m_Active && !diffMode)
		OnFirstValueChanged();
}

void CCaptureParamConnection::SetResponseCurve(EParamValueCurve kind)
{
	Math::GetResponseCurveFunctions(kind, m_Forward, m_Inverse);
	if (m_Active)
		OnFirstValueChanged();
}

void CCaptureParamConnection::SetConstrained(bool constrained)
{
	// Takes effect at the next propagation; nothing is re-synced and no event fires.
	m_Constrained = constrained;
}

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
