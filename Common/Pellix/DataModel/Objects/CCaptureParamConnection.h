// Two parameters tied in both directions: when either changes, the other is set from it through a
// response curve, plain or over the normalized ranges, optionally reversed or relative (diff mode),
// and the edit gestures of each are mirrored onto the other. With the constraint on, a value that
// the receiving parameter clamps is carried back to the one that moved.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/IEnable.h"
#include "Pellix/DataModel/IDisconnectAndPause.h"
#include "Pellix/DataModel/IReverse.h"
#include "Pellix/DataModel/Objects/EParamValueCurve.h"
#include "Pellix/DataModel/Objects/IParamInfo.h"
#include "Pellix/DataModel/TICaptureObject.h"
#include "Pellix/Math/IFunction.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

class CCaptureParamConnection : public virtual Core::IEnable,
                                public virtual IReverse,
                                public virtual IDisconnectAndPause
{
public:
	// The first argument becomes the second parameter and the second argument the first one.
	CCaptureParamConnection(ICaptureParam* second, ICaptureParam* first);
	CCaptureParamConnection(const CCaptureParamConnection&) = delete;
	CCaptureParamConnection& operator=(const CCaptureParamConnection&) = delete;
	// Switches off, which ends the mirrored gestures.
	~CCaptureParamConnection() override;

	bool IsEnabled() const override { return m_Active; }
	Core::IEventProvider& GetEnabledChangedEvent() const override { return m_EnabledChangedEvent; }
	// With both parameters set, switching on subscribes, mirrors a gesture under way and sets the
	// second parameter from the first.
	void Enable(bool enable) override;
	// While paused values do not travel but gestures are still mirrored; resuming switches the
	// connection off and on again.
	void Pause(bool pause) override;
	void Disconnect() override;

	// Each keeps the active flag: whichever completes the pair activates an enabled connection.
	void SetFirstParam(ICaptureParam* param);
	void SetSecondParam(ICaptureParam* param);

	// From the first parameter to the second the forward function applies, back from the second
	// to the first its inverse, so that the two directions undo each other for every curve.
	void SetResponseCurve(EParamValueCurve kind);
	void SetNormalized(bool normalized);
	void SetDiffMode(bool diffMode);
	bool IsDiffMode() const { return m_DiffMode; }
	void SetConstrained(bool constrained);

	void SetReverse(bool reverse) override;
	bool IsReverse() const override { return m_Reverse; }
	Core::IEventProvider& GetReverseChangedEvent() const override { return m_ReverseChangedEvent; }

protected:
	virtual void OnFirstCaptureStarted();
	virtual void OnFirstValueChanged();
	virtual void OnFirstCaptureEnded();
	virtual void OnSecondCaptureStarted();
	virtual void OnSecondValueChanged();
	virtual void OnSecondCaptureEnded();

private:
	typedef Core::TCommand<CCaptureParamConnection> CCommand;

	// The listeners on one parameter, allocated when the connection becomes active and deleted by
	// the parameter's events when it is switched off.
	struct SListeners
	{
		Core::ICommand* valueChanged = nullptr;
		Core::ICommand* captureStarted = nullptr;
		Core::ICommand* captureEnded = nullptr;
	};

	void Subscribe(ICaptureParam& param, SListeners& listeners, void (CCaptureParamConnection::*valueChanged)(),
	               void (CCaptureParamConnection::*captureStarted)(), void (CCaptureParamConnection::*captureEnded)());
	static void Unsubscribe(ICaptureParam& param, SListeners& listeners);
	// fromFirst: the first parameter gives, the second receives.
	float Transfer(float x, bool fromFirst) const;
	void Propagate(bool fromFirst);

	ICaptureParam* m_First;
	ICaptureParam* m_Second;
	SListeners m_FirstListeners;
	SListeners m_SecondListeners;
	bool m_Active;
	const Math::IFunction* m_Forward;
	const Math::IFunction* m_Inverse;
	bool m_Reverse;
	mutable Core::CEventProvider m_ReverseChangedEvent;
	bool m_Normalized;
	bool m_Constrained;
	// How many propagations are under way; stops the ping-pong between the two parameters.
	int m_Depth;
	bool m_DiffMode;
	float m_LastFirst;
	float m_LastSecond;
	mutable Core::CEventProvider m_EnabledChangedEvent;
	bool m_Paused;
	bool m_ForwardedToSecond;
	bool m_ForwardedToFirst;
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
