// The process-wide registry of object factories, keyed by class id + "-" + interface id. It is
// filled by the static initialisers at library load and only read afterwards, so it takes no lock.
#pragma once

#include "Pellix/Runtime/IObjectFactory.h"
#include "Pellix/Runtime/TStringHashTable.h"

namespace Pellix
{
namespace Runtime
{

class CObjectsFactory : public virtual IObjectFactory
{
public:
	static CObjectsFactory& Instance();

	CObjectsFactory() = default;
	CObjectsFactory(const CObjectsFactory&) = delete;
	CObjectsFactory& operator=(const CObjectsFactory&) = delete;
	~CObjectsFactory() override = default;

	// The factory is not owned. A key registered before keeps its first factory: false.
	bool Register(const char* classID, const char* interfaceID, IObjectFactory* factory);

	void* Create(const char* classID, const char* interfaceID) override;
	void* Create(const char* classID) override;

	// Visits every registered key (class id + "-" + interface id) with its factory, in table order.
	template <class F> void ForEach(F visit) const { m_Factories.ForEach(visit); }

private:
	TStringHashTable<IObjectFactory*> m_Factories;
};

// Every registration of the system goes through here.
bool RegisterFactory(const char* classID, const char* interfaceID, IObjectFactory* factory);
// A new object as the asked interface (cast the result to it; the caller owns it), or null when
// the pair is not registered.
void* CreateObject(const char* classID, const char* interfaceID);

} // namespace Runtime
} // namespace Pellix
