// The element definitions of one skin parser: names defined inside DEFINE stand for their
// "base_type" element with default attributes, until an UNDEFINE body or the end of the parse.
#pragma once

#include "Pellix/Containers/CNamedAttributes.h"
#include "Pellix/Core/IMessageLog.h"
#include "Pellix/Serialization/ISerializable.h"

#include <memory>
#include <unordered_map>

namespace Pellix
{
namespace SkinEngine
{

class CDefineParser : public virtual Serialization::ISerializable
{
public:
	// The log may be null: the checks then apply silently.
	explicit CDefineParser(Core::IMessageLog* log);
	~CDefineParser() override;
	CDefineParser(const CDefineParser&) = delete;
	CDefineParser& operator=(const CDefineParser&) = delete;

	bool Serialize(Serialization::IWriteDataStream& stream) const override;
	// Adds the stored definitions without checks; a name already defined keeps its definition.
	bool DeSerialize(const Serialization::IReadDataStream& stream) override;
	// Replaces any definition of the name with the new one (warning when there was one).
	virtual void Define(const char* name, const Containers::IConstNamedAttributes& attributes);
	// Stores the definition when it has a "base_type" other than its own name.
	virtual void AddDefinition(const char* name, const Containers::IConstNamedAttributes& attributes);

	// Gives the element the defaults it lacks and returns the base name; null when not defined.
	// The returned text stays valid until the definition is removed, replaced or cleared.
	const char* ApplyDefinition(const char* name, Containers::INamedAttributes& attributes) const;
	const char* GetBaseType(const char* name) const;
	void RemoveDefinition(const char* name);
	void ClearDefinitions();
	int GetDefinitionsCount() const { return static_cast<int>(m_Definitions.size()); }

private:
	struct CEntry
	{
		Core::CCharString m_Name;
		Containers::CNamedAttributes m_Attributes;
	};
	typedef std::unordered_map<const char*, std::unique_ptr<CEntry>, Containers::CNamedAttributes::CNameHash,
	                           CoreUtilities::CCharEquals>
	    TMap;

	void Report(int type, const char* name, const char* text) const;

	Core::IMessageLog* m_Log;
	// Keys point at the names held by their entries.
	TMap m_Definitions;
};

} // namespace SkinEngine
} // namespace Pellix
