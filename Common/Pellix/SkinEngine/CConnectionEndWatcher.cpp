/*
 * Watches one dictionary's object-removed event for one object and runs a release function when
 * that object leaves; CWatchedConnectCommand runs an inner connect command and, when it succeeds,
 * gives the model such a watcher for the object found by id. The watcher stops listening before it
 * releases.
 */
#include "Pellix/SkinEngine/CConnectionEndWatcher.h"

#include <utility>

namespace Pellix
{
namespace SkinEngine
{

CConnectionEndWatcher::CConnectionEndWatcher(ISkinDynamicObjectsDictionary& dictionary,
                                             const Runtime::IDynamicObject* object,
                                             std::function<void()> release)
    : m_Dictionary(&dictionary), m_Object(object), m_Release(std::move(release))
{
	m_Dictionary->GetObjectRemovedEventProvider()->AddListener(this);
}

CConnectionEndWatcher::~CConnectionEndWatcher()
{
	Disconnect();
}

void CConnectionEndWatcher::Execute(ISkinDynamicObjectsDictionary::Entry& entry)
{
	// A null dictionary means the watcher is already disconnected, so release runs at most once.
	if (entry.object != m_Object || m_Dictionary == nullptr)
		return;
	Disconnect();
	// The function is moved out before it runs, leaving m_Release empty.
	std::function<void()> release;
	release.swap(m_Release);
	release();
}

void CConnectionEndWatcher::Disconnect()
{
	if (m_Dictionary == nullptr)
		return;
	// The cast gives the same listener base that the constructor passed to AddListener.
	m_Dictionary->GetObjectRemovedEventProvider()->RemoveListener(
	    static_cast<const Core::TIArgCommand<ISkinDynamicObjectsDictionary::Entry&>*>(this));
	m_Dictionary = nullptr;
}

CWatchedConnectCommand::CWatchedConnectCommand(ISkinModel& owner, ISkinDynamicObjectsDictionary& dictionary,
                                               Core::TIReturnCommand<bool>* connect, const char* id,
                                               std::function<void()> release)
    : m_Owner(owner), m_Dictionary(dictionary), m_Connect(connect), m_Id(id), m_Release(std::move(release))
{
}

bool CWatchedConnectCommand::Execute()
{
	if (!m_Connect->Execute())
		return false;
	// When the id finds no object after a successful connect, no watcher is made and true is still
	// returned.
	if (const Runtime::IDynamicObject* found = m_Dictionary.Find(m_Id.GetString()))
		m_Owner.AddDisconnect(new CConnectionEndWatcher(m_Dictionary, found, m_Release), 1);
	return true;
}

} // namespace SkinEngine
} // namespace Pellix
