// Links write their destinations in answer to their sources, and a destination may be the source of
// another link: one change can set off a cascade of updates, without end (or of a size that grows as
// the factorial of the links) in a model whose links feed one another. Every link update runs inside
// one of these scopes, which bound per thread how deep such updates nest and how many one change sets
// off; the updates beyond are dropped and counted, for the skin model to report.
#pragma once

#include <cstdint>

namespace Pellix
{
namespace DataModel
{

class CLinkUpdateScope
{
public:
	static const int kMaxDepth = 64;
	// Updates that one change may set off: everything run for one outermost notification, or one
	// call from outside any notification. Long texts count as several updates.
	static const int kMaxUpdatesPerCascade = 16384;
	// In a group, what each further change adds to the group's shared allowance.
	static const int kGroupUpdatesPerCascade = 64;

	CLinkUpdateScope();
	~CLinkUpdateScope();
	CLinkUpdateScope(const CLinkUpdateScope&) = delete;
	CLinkUpdateScope& operator=(const CLinkUpdateScope&) = delete;

	// False when the update is to be dropped.
	bool IsAllowed() const { return m_Allowed; }

	// Counts work beyond the update itself (a long text written) against the running cascade.
	static void Charge(int updates);

	// The updates dropped on the calling thread since the last call; the count starts again.
	static int TakeDroppedCount();

	// While a group lives, the changes made on its thread share one allowance: the full allowance of
	// one cascade, and a little more for each change. An operation that makes many changes in a row
	// (building a model, applying a state) would otherwise be allowed a full cascade for each.
	class CGroup
	{
	public:
		CGroup();
		~CGroup();
		CGroup(const CGroup&) = delete;
		CGroup& operator=(const CGroup&) = delete;
	};

private:
	bool m_Allowed;
};

} // namespace DataModel
} // namespace Pellix
