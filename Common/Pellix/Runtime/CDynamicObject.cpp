/*
 * Keeps the members in a vector of id copies and raw holder pointers. AddMember rejects an id that
 * is already present, lookups compare ids by exact text in insertion order, and the destructor
 * deletes each holder.
 */
#include "Pellix/Runtime/CDynamicObject.h"

#include <cstring>
#include <memory>

namespace Pellix
{
namespace Runtime
{

CDynamicObject::~CDynamicObject()
{
	// Only the holders need deleting here; each id copy is freed by its unique_ptr when the vector
	// is destroyed.
	for (SMember& member : m_Members)
		delete member.holder;
}

const CDynamicObject::SMember* CDynamicObject::FindMember(const char* interfaceID) const
{
	// A null id matches a member added with a null or empty id, because AddMember stores both as
	// "".
	const char* text = interfaceID != nullptr ? interfaceID : "";
	for (const SMember& member : m_Members)
	{
		if (std::strcmp(member.interfaceID.get(), text) == 0)
			return &member;
	}
	return nullptr;
}

bool CDynamicObject::AddMember(Core::IVoid* member, const char* interfaceID)
{
	// The holder is destroyed on every path that does not keep it, an allocation failure included.
	std::unique_ptr<Core::IVoid> holder(member);
	if (FindMember(interfaceID) != nullptr)
		return false;
	const char* text = interfaceID != nullptr ? interfaceID : "";
	const std::size_t length = std::strlen(text);
	std::unique_ptr<char[]> copy(new char[length + 1]);
	std::memcpy(copy.get(), text, length + 1);
	// Reserving first moves any allocation failure ahead of push_back while the holder is still
	// guarded, so the push_back that follows has room and the release after it cannot leak.
	m_Members.reserve(m_Members.size() + 1);
	m_Members.push_back(SMember{std::move(copy), member});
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
	const SMember* member = FindMember(interfaceID);
	return member && member->holder ? member->holder->GetPointer() : nullptr;
}

void* CDynamicObject::GetInterface(const char* interfaceID)
{
	const SMember* member = FindMember(interfaceID);
	return member && member->holder ? member->holder->GetPointer() : nullptr;
}

} // namespace Runtime
} // namespace Pellix
