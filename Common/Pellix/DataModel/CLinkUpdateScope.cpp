#include "Pellix/DataModel/CLinkUpdateScope.h"

#include "Pellix/Core/CEventProvider.h"

#include <climits>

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
	int64_t allowance = 0;
	int64_t used = 0;
	std::uint64_t notification = 0;
	int dropped = 0;
};

thread_local SCascade t_Cascade;
} // namespace

CLinkUpdateScope::CLinkUpdateScope()
{
	SCascade& cascade = t_Cascade;
	if (cascade.depth == 0)
	{
		const std::uint64_t notification = Core::CEventProvider::GetOutermostNotification();
		if (cascade.groups > 0)
			cascade.allowance += kGroupUpdatesPerCascade;
		// The links that one notification runs share its cascade; anything else starts its own.
		else if (notification == 0 || notification != cascade.notification)
		{
			cascade.used = 0;
			cascade.allowance = kMaxUpdatesPerCascade;
			cascade.notification = notification;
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
	// A group opened inside a cascade or another group joins it.
	if (cascade.groups++ == 0 && cascade.depth == 0)
	{
		cascade.used = 0;
		cascade.allowance = kMaxUpdatesPerCascade;
	}
}

CLinkUpdateScope::CGroup::~CGroup()
{
	SCascade& cascade = t_Cascade;
	// The next change after the group starts afresh.
	if (--cascade.groups == 0)
		cascade.notification = 0;
}

} // namespace DataModel
} // namespace Pellix
