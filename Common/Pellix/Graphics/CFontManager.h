// The process-wide table of shared native fonts: descriptions with the same face, height, weight,
// italic flag and escapement share one native font, counted by the shared fonts that hold it. Used on
// the GUI thread only.
#pragma once

#include "Pellix/Graphics/CNativeHolder.h"
#include "Pellix/Graphics/IFontDescription.h"
#include "StandIn/CoreText/CTHandles.h"

#include <cstddef>
#include <string>
#include <unordered_map>

namespace Pellix
{
namespace Graphics
{

class CFontManager
{
public:
	// Made on first use, destroyed at exit.
	static CFontManager& GetInstance();

	CFontManager() = default;
	CFontManager(const CFontManager&) = delete;
	CFontManager& operator=(const CFontManager&) = delete;
	// Native fonts still held are not released: their holders may outlive the table.
	virtual ~CFontManager() = default;

	// The shared native font of the description's key, one more reference counted. The entry is made
	// on the first request, also when no native font can be made (then null is shared). The caller
	// gives the reference back with ReleaseNativeFont.
	virtual CTFontHandle AcquireNativeFont(const IFontDescription& description);
	// Gives back one reference of the key's entry; the entry goes with its last reference. Nothing for
	// a key without entry.
	virtual void ReleaseNativeFont(const IFontDescription& description);

	// The entry's reference count, 0 without entry.
	int GetReferenceCount(const IFontDescription& description) const;
	size_t GetEntryCount() const { return m_Table.size(); }

private:
	// Width, quality, underline and strike-out are left out: the native font is not made from them.
	struct SKey
	{
		explicit SKey(const IFontDescription& description);
		bool operator==(const SKey& other) const;

		std::string face;
		int height;
		int weight;
		bool italic;
		float escapement;
	};
	// Over the face alone: every size and style of a face lands in one bucket.
	struct SKeyHash
	{
		size_t operator()(const SKey& key) const;
	};

	std::unordered_map<SKey, CNativeHolder*, SKeyHash> m_Table;
};

} // namespace Graphics
} // namespace Pellix
