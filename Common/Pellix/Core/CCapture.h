// A stand-alone edit gesture: objects that need a gesture of their own hold one as a member.
// One flag, no nesting: a second start or a stop while idle changes nothing and fires nothing.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/ICapture.h"

namespace Pellix
{
namespace Core
{

class CCapture : public virtual ICapture
{
public:
	CCapture() : m_Capturing(false) {}
	CCapture(const CCapture&) = delete;
	CCapture& operator=(const CCapture&) = delete;

	IEventProvider& GetCaptureStartedEvent() const override { return m_CaptureStartedEvent; }
	IEventProvider& GetCaptureEndedEvent() const override { return m_CaptureEndedEvent; }
	bool IsCapturing() const override { return m_Capturing; }

	void StartCapture() override;
	void StopCapture() override;

private:
	mutable CEventProvider m_CaptureStartedEvent;
	mutable CEventProvider m_CaptureEndedEvent;
	bool m_Capturing;
};

} // namespace Core
} // namespace Pellix
