// Keeps a connection made by id from outliving the object it was made to. The objects of a
// collection item are registered in the parent model only while the item lives, and objects of the
// parent may be linked to them by id; when such an object leaves the dictionary it was found in, the
// watcher releases the end that holds it before the object is destroyed.
#pragma once

#include "Pellix/Core/CCharString.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/IDisconnect.h"
#include "Pellix/Runtime/IDynamicObjectsDictionary.h"
#include "Pellix/SkinEngine/ISkinModel.h"

#include <functional>
#include <memory>

namespace Pellix
{
namespace SkinEngine
{

class CConnectionEndWatcher : public Core::TIArgCommand<ISkinDynamicObjectsDictionary::Entry&>,
                              public virtual Core::IDisconnect
{
public:
	// Watches the dictionary (not owned; it outlives the watcher or the watcher is disconnected first)
	// for the removal of the object; release runs once, at that removal.
	CConnectionEndWatcher(ISkinDynamicObjectsDictionary& dictionary, const Runtime::IDynamicObject* object,
	                      std::function<void()> release);
	CConnectionEndWatcher(const CConnectionEndWatcher&) = delete;
	CConnectionEndWatcher& operator=(const CConnectionEndWatcher&) = delete;
	~CConnectionEndWatcher() override;

	void Execute(ISkinDynamicObjectsDictionary::Entry& entry) override;
	// Stops watching; the end stays as it is.
	void Disconnect() override;

private:
	ISkinDynamicObjectsDictionary* m_Dictionary;
	const Runtime::IDynamicObject* m_Object;
	std::function<void()> m_Release;
};

// A deferred connect command whose connection is watched: after the inner command connected the
// object of the id, a watcher owned (and disconnected) by the model releases that end when the object
// leaves the dictionary.
class CWatchedConnectCommand : public virtual Core::TIReturnCommand<bool>
{
public:
	// The model and the dictionary are not owned; the inner command is taken over.
	CWatchedConnectCommand(ISkinModel& owner, ISkinDynamicObjectsDictionary& dictionary,
	                       Core::TIReturnCommand<bool>* connect, const char* id,
	                       std::function<void()> release);

	bool Execute() override;

private:
	ISkinModel& m_Owner;
	ISkinDynamicObjectsDictionary& m_Dictionary;
	std::unique_ptr<Core::TIReturnCommand<bool>> m_Connect;
	Core::CCharString m_Id;
	std::function<void()> m_Release;
};

} // namespace SkinEngine
} // namespace Pellix
