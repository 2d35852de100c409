// An edit gesture source, as a control registers itself with a skin UI: Begin and End announce the
// gesture's start and end.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/ICapture.h"

namespace PellixTest
{

class CGestureSource : public Pellix::Core::IConstCapture
{
public:
	Pellix::Core::IEventProvider& GetCaptureStartedEvent() const override { return m_Started; }
	Pellix::Core::IEventProvider& GetCaptureEndedEvent() const override { return m_Ended; }
	bool IsCapturing() const override { return m_Capturing; }
	void Begin()
	{
		m_Capturing = true;
		m_Started.Notify();
	}
	void End()
	{
		m_Capturing = false;
		m_Ended.Notify();
	}

private:
	mutable Pellix::Core::CEventProvider m_Started;
	mutable Pellix::Core::CEventProvider m_Ended;
	bool m_Capturing = false;
};

} // namespace PellixTest
