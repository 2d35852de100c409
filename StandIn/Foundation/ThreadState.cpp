#include "StandIn/Foundation/ThreadState.h"

#include "StandIn/Foundation/NSThread.h"

namespace StandIn
{
namespace Foundation
{

namespace
{
// Trivially destructible, so it stays readable after the record's destructor ran.
thread_local bool t_Gone = false;
} // namespace

SThreadState::~SThreadState()
{
	if (m_Thread != nullptr)
		m_Thread->Finish();
	Drain(0);
	t_Gone = true;
	CFRelease(m_Thread);
	m_Thread = nullptr;
}

void SThreadState::Drain(size_t mark)
{
	while (m_Autoreleased.size() > mark)
	{
		CoreFoundation::CCFObject* value = m_Autoreleased.back();
		m_Autoreleased.pop_back();
		CFRelease(value);
	}
}

SThreadState* GetThreadState()
{
	if (t_Gone)
		return nullptr;
	thread_local SThreadState state;
	return &state;
}

} // namespace Foundation
} // namespace StandIn
