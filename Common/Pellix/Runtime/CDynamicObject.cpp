#include "Pellix/Runtime/CDynamicObject.h"

#include <memory>

namespace Pellix
{
namespace Runtime
{

CDynamicObject::~CDynamicObject()
{
	m_Members.Clear([](Core::IVoid*& member) { delete member; });
}

bool CDynamicObject::AddMember(Core::IVoid* member, const char* interfaceID)
{
	// The holder is destroyed on every path that does not keep it, an allocation failure included.
	std::unique_ptr<Core::IVoid> holder(member);
	if (!m_Members.Insert(interfaceID, member))
		return false;
	holder.release();
	return true;
}

const IRTTypeInfo& CDynamicObject::GetTypeInfo() const
{
	static const TTypeInfo<CDynamicObject> typeInfo;
	return typeInfo;
}

const void* CDynamicObject::GetInterface(const char* interfaceID) const
{
	Core::IVoid* const* member = m_Members.Find(interfaceID);
	return member && *member ? (*member)->GetPointer() : nullptr;
}

void* CDynamicObject::GetInterface(const char* interfaceID)
{
	Core::IVoid** member = m_Members.Find(interfaceID);
	return member && *member ? (*member)->GetPointer() : nullptr;
}

} // namespace Runtime
} // namespace Pellix
