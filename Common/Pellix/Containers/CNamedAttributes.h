// The attribute map: a hash map from private copies of the names to their texts. Iteration follows
// the hash map, not the order of insertion.
#pragma once

#include "Pellix/Containers/INamedAttributes.h"
#include "Pellix/Containers/TStdIterator.h"
#include "Pellix/Core/CCharString.h"
#include "Pellix/CoreUtilities/CCharEquals.h"

#include <cstddef>
#include <unordered_map>

namespace Pellix
{
namespace Containers
{

class CNamedAttributes : public virtual INamedAttributes
{
public:
	// The classic string hash, h = 5h + c.
	struct CNameHash
	{
		std::size_t operator()(const char* name) const;
	};
	// Keys are arrays owned by the map, freed when their entry goes.
	typedef std::unordered_map<const char*, Core::CCharString, CNameHash, CoreUtilities::CCharEquals> TMap;

	struct CFirstAdapt
	{
		static const char* GetValue(const TMap::value_type& entry) { return entry.first; }
	};
	struct CSecondAdapt
	{
		static const char* GetValue(const TMap::value_type& entry) { return entry.second.GetString(); }
	};

	CNamedAttributes();
	CNamedAttributes(const CNamedAttributes& other);
	explicit CNamedAttributes(const IConstNamedAttributes& source);
	CNamedAttributes& operator=(const CNamedAttributes& other);
	~CNamedAttributes() override;

	const char* GetValue(const char* name) const override;
	IConstValueIterator<const char*>* CreateNamesIterator() const override;
	IConstValueIterator<const char*>* CreateValuesIterator() const override;
	void SetValue(const char* name, const char* value) override;
	void RemoveValue(const char* name) override;
	void Clear() override;

private:
	TMap m_Map;
};

} // namespace Containers
} // namespace Pellix
