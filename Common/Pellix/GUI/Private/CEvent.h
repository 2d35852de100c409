// Events the framework makes itself: a plain event around the platform event of another one (a leave
// made from a move), and an event with no platform event behind it (a focus change decided by the
// framework). Each lives on the stack for one notification.
#pragma once

#include "Pellix/GUI/IEvent.h"

namespace Pellix
{
namespace GUI
{
namespace Private
{

class CEvent : public virtual IEvent
{
public:
	// The native event is not owned and must outlive this event.
	explicit CEvent(INativeEvent& native) : m_Native(&native) {}

	INativeEvent& GetNativeEvent() const override { return *m_Native; }

private:
	INativeEvent* m_Native;
};

// The placeholder behind a dummy event: no receiver, no selector, no platform record, and nothing to
// hand to the superclass.
class CDummyNativeEvent : public virtual INativeEvent
{
public:
	void CallSuper(void*) override {}
	void* GetReceiver() const override { return nullptr; }
	const char* GetSelector() const override { return ""; }
	void* GetNSEvent() const override { return nullptr; }
	void* GetArguments() const override { return nullptr; }
};

class CDummyEvent : public virtual IEvent
{
public:
	INativeEvent& GetNativeEvent() const override { return m_Native; }

private:
	mutable CDummyNativeEvent m_Native;
};

} // namespace Private
} // namespace GUI
} // namespace Pellix
