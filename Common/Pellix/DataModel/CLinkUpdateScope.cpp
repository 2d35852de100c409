#include "Pellix/DataModel/CLinkUpdateScope.h"

#include "Pellix/Core/CEventProvider.h"

#include <climits>
#include <typeinfo>

namespace Pellix
{
namespace DataModel
{

namespace
{
struct SCascade
{
	int depth = 0;
	int groups = 0;
	int64_t used = 0;
	int64_t allowance = CLinkUpdateScope::kMaxUpdatesPerCascade;
	// The notification the cascade answers: its event and the number of its pass.
	const Core::IEventProvider* event = nullptr;
	unsigned long long pass = 0;
	int dropped = 0;
};

thread_local SCascade t_Cascade;
} // namespace

CLinkUpdateScope::CLinkUpdateScope(const Core::IEventProvider* notifying)
{
	SCascade& cascade = t_Cascade;
	if (cascade.depth == 0 && cascade.groups == 0)
	{
		// Only the plain provider, which one thread uses at a time: a locked one may be running its
		// listeners on another thread, whose pass this thread must not read.
		const Core::CEventProvider* provider = dynamic_cast<const Core::CEventProvider*>(notifying);
		const unsigned long long pass =
		    provider != nullptr && typeid(*provider) == typeid(Core::CEventProvider)
		        ? provider->GetRunningNotification()
		        : 0;
		if (pass == 0 || notifying != cascade.event || pass != cascade.pass)
		{
			cascade.used = 0;
			cascade.allowance = kMaxUpdatesPerCascade;
			cascade.event = pass != 0 ? notifying : nullptr;
			cascade.pass = pass;
		}
	}
	++cascade.depth;
	++cascade.used;
	m_Allowed = cascade.depth <= kMaxDepth && cascade.used <= cascade.allowance;
	if (!m_Allowed && cascade.dropped < INT_MAX)
		++cascade.dropped;
}

CLinkUpdateScope::~CLinkUpdateScope()
{
	--t_Cascade.depth;
}

void CLinkUpdateScope::Charge(int updates)
{
	if (updates > 0)
		t_Cascade.used += updates;
}

int CLinkUpdateScope::TakeDroppedCount()
{
	const int dropped = t_Cascade.dropped;
	t_Cascade.dropped = 0;
	return dropped;
}

CLinkUpdateScope::CGroup::CGroup()
{
	SCascade& cascade = t_Cascade;
	// A group opened inside a cascade or another group is part of it.
	if (cascade.groups++ == 0 && cascade.depth == 0)
	{
		cascade.used = 0;
		cascade.allowance = kMaxUpdatesPerGroup;
	}
}

CLinkUpdateScope::CGroup::~CGroup()
{
	SCascade& cascade = t_Cascade;
	// Whatever comes after the group starts afresh.
	if (--cascade.groups == 0)
	{
		cascade.event = nullptr;
		cascade.pass = 0;
	}
}

} // namespace DataModel
} // namespace Pellix
