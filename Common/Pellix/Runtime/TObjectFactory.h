// The factory of one creatable class C handed out as I (C itself or one of its interfaces), and the
// start-up registration of a class under its own id and under its main interface.
// C provides `static const char* GetStaticClassID()`; an interface I provides
// `static const char* GetInterfaceID()`.
#pragma once

#include <cstring>
#include <type_traits>

#include "Pellix/Runtime/CObjectsFactory.h"
#include "Pellix/Runtime/IObjectFactory.h"

namespace Pellix
{
namespace Runtime
{

template <class C, class I = C>
class TObjectFactory : public virtual IObjectFactory
{
public:
	// The one factory of this pair, created on first use and destroyed at unload.
	static TObjectFactory& Instance()
	{
		static TObjectFactory factory;
		return factory;
	}

	static const char* GetServedInterfaceID()
	{
		if constexpr (std::is_same<C, I>::value)
			return C::GetStaticClassID();
		else
			return I::GetInterfaceID();
	}

	void* Create(const char* classID, const char* interfaceID) override
	{
		if (!classID || !interfaceID)
			return nullptr;
		if (std::strcmp(classID, C::GetStaticClassID()) != 0 || std::strcmp(interfaceID, GetServedInterfaceID()) != 0)
			return nullptr;
		I* object = new C();
		return object;
	}

	void* Create(const char* classID) override { return Create(classID, classID); }
};

// Registers C under (its id, its id); true when the key was new.
template <class C>
bool RegisterClass()
{
	return RegisterFactory(C::GetStaticClassID(), C::GetStaticClassID(), &TObjectFactory<C, C>::Instance());
}

// Registers C under (its id, its id), then under (its id, I's id); true when both keys were new.
template <class C, class I>
bool RegisterClass()
{
	bool ok = RegisterClass<C>();
	ok = RegisterFactory(C::GetStaticClassID(), I::GetInterfaceID(), &TObjectFactory<C, I>::Instance()) && ok;
	return ok;
}

// A static object of this type registers its class while the library loads:
// static const TClassRegistration<CConstant, Math::IConstant> g_Registration;
template <class C, class I = C>
struct TClassRegistration
{
	TClassRegistration()
	{
		if constexpr (std::is_same<C, I>::value)
			RegisterClass<C>();
		else
			RegisterClass<C, I>();
	}
};

} // namespace Runtime
} // namespace Pellix
