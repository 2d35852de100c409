/*
 * Maps font keys to counted native-font holders. AcquireNativeFont finds or creates the entry and
 * adds a reference; ReleaseNativeFont drops one and removes the entry with its last. Descriptions
 * that differ only in fields outside the key share one entry.
 */
#include "Pellix/Graphics/CFontManager.h"

#include "Pellix/Graphics/CFont.h"
#include "StandIn/CoreText/CTFont.h"

namespace Pellix
{
namespace Graphics
{

CFontManager::SKey::SKey(const IFontDescription& description)
    : face(description.GetFaceName() != nullptr ? description.GetFaceName() : ""), height(description.GetHeight()),
      weight(description.GetWeight()), italic(description.IsItalic()), escapement(description.GetEscapement())
{
	// Keys must compare equal to themselves.
	if (escapement != escapement)
		escapement = 0.0f;
}

bool CFontManager::SKey::operator==(const SKey& other) const
{
	return face == other.face && escapement == other.escapement && height == other.height &&
	       weight == other.weight && italic == other.italic;
}

size_t CFontManager::SKeyHash::operator()(const SKey& key) const
{
	size_t hash = 0;
	// Base-5 polynomial over the bytes: "ab" gives 5 * 97 + 98 = 583.
	for (char c : key.face)
		hash = 5 * hash + static_cast<unsigned char>(c);
	return hash;
}

CFontManager& CFontManager::GetInstance()
{
	static CFontManager s_Instance;
	return s_Instance;
}

CTFontHandle CFontManager::AcquireNativeFont(const IFontDescription& description)
{
	SKey key(description);
	auto found = m_Table.find(key);
	if (found != m_Table.end())
	{
		found->second->AddReference();
		return static_cast<CTFontHandle>(found->second->GetNative());
	}
	// A temporary font makes the native font; detaching it keeps that font's destructor from
	// releasing what the new holder now owns.
	CFont maker(description);
	CTFontHandle native = maker.DetachNativeFont();
	m_Table.emplace(std::move(key), CNativeHolder::Create(native));
	return native;
}

void CFontManager::ReleaseNativeFont(const IFontDescription& description)
{
	auto found = m_Table.find(SKey(description));
	if (found == m_Table.end())
		return;
	CNativeHolder* holder = found->second;
	// The entry is erased while the holder is still valid, before the reference that may be its
	// last is given back.
	if (holder->GetReferenceCount() == 1)
		m_Table.erase(found);
	holder->ReleaseReference();
}

int CFontManager::GetReferenceCount(const IFontDescription& description) const
{
	auto found = m_Table.find(SKey(description));
	return found != m_Table.end() ? found->second->GetReferenceCount() : 0;
}

} // namespace Graphics
} // namespace Pellix
