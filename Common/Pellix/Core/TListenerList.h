// The listener list behind the event providers: entries in insertion order, each run at most once at a
// time, safe against listeners that add, remove or destroy while a pass is running.
#pragma once

namespace Pellix
{
namespace Core
{

// L is the listener interface; the list never owns its listeners.
template <typename L> class TListenerList
{
public:
	TListenerList() = default;
	TListenerList(const TListenerList&) = delete;
	TListenerList& operator=(const TListenerList&) = delete;

	~TListenerList()
	{
		// A listener may destroy the provider it is running from: the passes still on the stack must
		// stop without touching the freed entries.
		for (SPass* pass = m_Passes; pass != nullptr; pass = pass->outer)
			pass->listGone = true;
		SEntry* entry = m_First;
		while (entry != nullptr)
		{
			SEntry* next = entry->next;
			delete entry;
			entry = next;
		}
	}

	// Appends one entry; a listener added twice has two entries and runs twice per pass.
	void Add(L* listener)
	{
		if (listener == nullptr)
			return;
		SEntry* entry = new SEntry{listener, false, m_Last, nullptr};
		if (m_Last != nullptr)
			m_Last->next = entry;
		else
			m_First = entry;
		m_Last = entry;
	}

	// Removes every entry of the listener. During a pass the entries are only emptied, and freed when
	// the outermost pass ends, so that a running pass never steps onto a freed entry.
	void Remove(const L* listener)
	{
		if (listener == nullptr)
			return;
		SEntry* entry = m_First;
		while (entry != nullptr)
		{
			SEntry* next = entry->next;
			if (entry->listener == listener)
			{
				if (m_Passes != nullptr)
				{
					entry->listener = nullptr;
					m_HasRemoved = true;
				}
				else
					Unlink(entry);
			}
			entry = next;
		}
	}

	// False when there is nothing to run; entries emptied during a pass still count until it ends.
	bool HasEntries() const { return m_First != nullptr; }

	// Calls call(listener) for every entry in order. An entry whose listener is running (an outer pass
	// of the same list) is skipped, so a chain of listeners notifying each other ends. Entries added
	// during the pass are reached; the next entry is read only after the running listener returned.
	template <typename F> void Run(F&& call)
	{
		// Most events have no listener most of the time. With no entry there is nothing to run and
		// nothing to purge (entries emptied during a pass stay listed until the outermost pass ends),
		// and no listener to tell the pass's number.
		if (m_First == nullptr)
			return;
		SPass pass{m_Passes, false, ++m_PassCount};
		m_Passes = &pass;
		for (SEntry* entry = m_First; entry != nullptr; entry = entry->next)
		{
			if (entry->listener == nullptr || entry->busy)
				continue;
			entry->busy = true;
			call(*entry->listener);
			if (pass.listGone)
				return;
			entry->busy = false;
		}
		m_Passes = pass.outer;
		if (m_Passes == nullptr && m_HasRemoved)
			PurgeRemoved();
	}

	// The innermost pass running now, as a number no other pass of this list had; 0 when none runs.
	// The listeners that one pass calls one after another all see the same number.
	unsigned long long GetRunningPass() const { return m_Passes != nullptr ? m_Passes->number : 0; }

private:
	struct SEntry
	{
		L* listener; // null once removed during a pass
		bool busy;
		SEntry* prev;
		SEntry* next;
	};

	// One running pass, kept on the stack of Run; passes nest when listeners notify again.
	struct SPass
	{
		SPass* outer;
		bool listGone;
		unsigned long long number;
	};

	void Unlink(SEntry* entry)
	{
		if (entry->prev != nullptr)
			entry->prev->next = entry->next;
		else
			m_First = entry->next;
		if (entry->next != nullptr)
			entry->next->prev = entry->prev;
		else
			m_Last = entry->prev;
		delete entry;
	}

	void PurgeRemoved()
	{
		m_HasRemoved = false;
		SEntry* entry = m_First;
		while (entry != nullptr)
		{
			SEntry* next = entry->next;
			if (entry->listener == nullptr)
				Unlink(entry);
			entry = next;
		}
	}

	SEntry* m_First = nullptr;
	SEntry* m_Last = nullptr;
	SPass* m_Passes = nullptr;
	unsigned long long m_PassCount = 0;
	bool m_HasRemoved = false;
};

} // namespace Core
} // namespace Pellix
