// A dynamic object built from a table of members, one per interface id; it owns the holders of its
// members (whether a holder deletes its member is the holder's own ownership mode).
#pragma once

#include "Pellix/Core/IDestroy.h"
#include "Pellix/Runtime/IDynamicObject.h"

#include <memory>
#include <vector>

namespace Pellix
{
namespace Runtime
{

class CDynamicObject : public virtual IDynamicObject
{
public:
	static const char* GetStaticTypeName() { return "CDynamicObject"; }
	static const char* GetStaticClassID() { return "{333790A5-1B99-4191-9302-B44A3503D4E4}"; }

	CDynamicObject() = default;
	CDynamicObject(const CDynamicObject&) = delete;
	CDynamicObject& operator=(const CDynamicObject&) = delete;
	~CDynamicObject() override;

	// Takes the holder (usually a Core::TOwnership of the member's interface). When the id is already
	// present the table is unchanged, the offered holder is destroyed at once and the result is false.
	bool AddMember(Core::IVoid* member, const char* interfaceID);

	const IRTTypeInfo& GetTypeInfo() const override;
	const void* GetInterface(const char* interfaceID) const override;
	void* GetInterface(const char* interfaceID) override;

private:
	struct SMember
	{
		std::unique_ptr<char[]> interfaceID;
		Core::IVoid* holder;
	};

	const SMember* FindMember(const char* interfaceID) const;

	// A dynamic object offers a handful of interfaces, and a model holds one per registered object
	// and info record: a short list searched in order costs far less memory than a hash table.
	std::vector<SMember> m_Members;
};

} // namespace Runtime
} // namespace Pellix
