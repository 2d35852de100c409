// Links write their destinations in answer to their sources, and a destination may be the source of
// another link: one change can set off a cascade of updates, without end (or of a size that grows as
// the factorial of the links) in a model whose links feed one another. Every link update runs inside
// one of these scopes, which bound per thread how deep such updates nest and how many one change sets
// off; the updates beyond are dropped and counted, for the skin model to report.
#pragma once

#include "Pellix/Core/IEventProvider.h"

#include <cstdint>

namespace Pellix
{
namespace DataModel
{

class CLinkUpdateScope
{
public:
	static constexpr int kMaxDepth = 64;
	// Link updates that one change may set off, dropped ones included (a change of an object with
	// many links reaches all of them); long texts count as several.
	static constexpr int kMaxUpdatesPerCascade = 16384;
	// What an operation that makes many changes in a row may set off in all (see CGroup).
	static constexpr int kMaxUpdatesPerGroup = 1 << 20;

	// notifying: the event whose notification runs the update, or null for a direct call (a link
	// switched on, connected, set up). The links that one notification runs share one cascade;
	// anything else starts a cascade of its own.
	explicit CLinkUpdateScope(const Core::IEventProvider* notifying = nullptr);
	~CLinkUpdateScope();
	CLinkUpdateScope(const CLinkUpdateScope&) = delete;
	CLinkUpdateScope& operator=(const CLinkUpdateScope&) = delete;

	// False when the update is to be dropped.
	bool IsAllowed() const { return m_Allowed; }

	// Counts work beyond the update itself (a long text written) against the running cascade.
	static void Charge(int updates);

	// The updates dropped on the calling thread since the last call; the count starts again.
	static int TakeDroppedCount();

	// While a group lives, everything its thread's links do is one cascade with a larger allowance:
	// an operation that makes many changes in a row (building a model, applying a state) would
	// otherwise be allowed a full cascade for each.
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
