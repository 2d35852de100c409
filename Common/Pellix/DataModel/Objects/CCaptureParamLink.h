// The parameter-to-parameter link: the destination follows the source through a transfer function,
// over the plain values or over the two ranges normalized, optionally reversed, and either absolute
// or relative (diff mode: the destination moves by the change of the transferred source value).
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/TOwnership.h"
#include "Pellix/DataModel/IReverse.h"
#include "Pellix/DataModel/Objects/EParamValueCurve.h"
#include "Pellix/DataModel/Objects/IParamInfo.h"
#include "Pellix/DataModel/TCaptureObjectLink.h"
#include "Pellix/DataModel/TICaptureObject.h"
#include "Pellix/Math/IFunction.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

class CCaptureParamLink : public TCaptureObjectLink<const IConstCaptureParam, ICaptureParam>,
                          public virtual IReverse
{
public:
	// Starts with the shared identity as transfer function, plain, absolute and not reversed.
	CCaptureParamLink(const IConstCaptureParam* source, ICaptureParam* destination);
	~CCaptureParamLink() override;

	// The setters below re-apply at once (whether or not the link is active or paused) as long as a
	// source is set, unless trigger on modify.

	// Switching diff mode off jumps the destination to the absolute transfer; on re-applies nothing.
	void SetDiffMode(bool diffMode);
	bool IsDiffMode() const { return m_DiffMode; }
	void SetNormalized(bool normalized);
	// With owned set the link deletes the function when it is replaced or the link dies.
	void SetFunction(const Math::IFunction* function, bool owned);
	// The forward function of the kind, shared and not owned.
	void SetResponseCurve(EParamValueCurve kind);

	// The reverse-changed event fires after the destination was written, only on a change.
	void SetReverse(bool reverse) override;
	bool IsReverse() const override { return m_Reverse; }
	Core::IEventProvider& GetReverseChangedEvent() const override { return m_ReverseChangedEvent; }

protected:
	void Update() override;
	// A relative step after activation starts from the source's value at activation.
	void OnActivate() override;

private:
	// One source value to a destination value, with the ranges read at every call.
	float Transfer(float x) const;

	Core::TOwnership<const Math::IFunction> m_Function;
	bool m_Reverse;
	mutable Core::CEventProvider m_ReverseChangedEvent;
	bool m_Normalized;
	bool m_DiffMode;
	// The source value that the link last handled.
	float m_LastValue;
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
