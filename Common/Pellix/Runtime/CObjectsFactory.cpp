/*
 * Maps each pair of class id and interface id to a registered factory and passes creation requests
 * on to that factory. Register and Create build the same text key and use the one registry that
 * Instance returns; RegisterFactory and CreateObject wrap that registry.
 */
#include "Pellix/Runtime/CObjectsFactory.h"

#include "Pellix/Core/CCharString.h"

namespace Pellix
{
namespace Runtime
{

namespace
{
// A null class id gives an empty text; a null or empty interface id appends nothing.
Core::CCharString MakeKey(const char* classID, const char* interfaceID)
{
	// For the ids "a" and "b" the key is "a-b".
	Core::CCharString key;
	key.Assign(classID);
	key.Append("-");
	key.Append(interfaceID);
	return key;
}
} // namespace

CObjectsFactory& CObjectsFactory::Instance()
{
	// A function-local static is built on the first call, so static initialisers in other files
	// find it already constructed.
	static CObjectsFactory registry;
	return registry;
}

bool CObjectsFactory::Register(const char* classID, const char* interfaceID, IObjectFactory* factory)
{
	return m_Factories.Insert(MakeKey(classID, interfaceID).GetString(), factory);
}

void* CObjectsFactory::Create(const char* classID, const char* interfaceID)
{
	IObjectFactory* const* factory = m_Factories.Find(MakeKey(classID, interfaceID).GetString());
	if (!factory || !*factory)
		return nullptr;
	// The original ids are passed on, so the factory checks the pair itself.
	return (*factory)->Create(classID, interfaceID);
}

void* CObjectsFactory::Create(const char* classID)
{
	return Create(classID, classID);
}

bool RegisterFactory(const char* classID, const char* interfaceID, IObjectFactory* factory)
{
	return CObjectsFactory::Instance().Register(classID, interfaceID, factory);
}

void* CreateObject(const char* classID, const char* interfaceID)
{
	return CObjectsFactory::Instance().Create(classID, interfaceID);
}

} // namespace Runtime
} // namespace Pellix
