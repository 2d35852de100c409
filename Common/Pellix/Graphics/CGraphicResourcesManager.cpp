/*
 * Every public getter checks its path, takes the one lock and goes through FindOrLoadImage, which
 * decodes a file once, keeps a clone in its table and returns another to the caller. Masked
 * images, alpha masks and grey bitmaps are built from those images and cached the same way in
 * their own tables. A null image entry records a failed load, except when the decode limit refused
 * the file. Purge deletes the cache's clones: all of them, or only those whose count shows no
 * outside holder.
 */
#include "Pellix/Graphics/CGraphicResourcesManager.h"

#include "Pellix/Core/CAutoLock.h"
#include "Pellix/Graphics/CBitmap.h"
#include "Pellix/Graphics/CImage.h"
#include "Pellix/Graphics/CPixelBudget.h"
#include "Pellix/Graphics/ImageOperations.h"
#include "Platform/Pellix/Graphics/ImageFileLoading.h"

#include <memory>

namespace Pellix
{
namespace Graphics
{

namespace
{

bool IsEmpty(const char* text)
{
	return text == nullptr || *text == '\0';
}

ISharedImage* CloneOrNull(const ISharedImage* image)
{
	return image != nullptr ? image->Clone() : nullptr;
}

} // namespace

CGraphicResourcesManager::~CGraphicResourcesManager()
{
	Purge(true);
}

ISharedImage* CGraphicResourcesManager::GetImage(const char* path, bool* hasAlpha)
{
	// Cleared first so that the empty-path return leaves it false.
	if (hasAlpha != nullptr)
		*hasAlpha = false;
	if (IsEmpty(path))
		return nullptr;
	Core::CAutoLock guard(m_Lock);
	bool alpha = false;
	ISharedImage* image = FindOrLoadImage(path, &alpha, true);
	if (hasAlpha != nullptr)
		*hasAlpha = alpha;
	return image;
}

ISharedImage* CGraphicResourcesManager::FindOrLoadImage(const std::string& path, bool* hasAlpha,
                                                        bool rememberFailure)
{
	*hasAlpha = false;
	auto found = m_Images.find(path);
	// With rememberFailure false, a failure entry is not a hit and the file is tried again.
	if (found != m_Images.end() && (found->second.image != nullptr || rememberFailure))
	{
		*hasAlpha = found->second.hasAlpha;
		return CloneOrNull(found->second.image);
	}
	bool alpha = false;
	// Sampled before the load: if the count has changed afterwards, this load was refused by the
	// decode limit rather than failing on its own.
	const unsigned long refusals = CDecodeLimitScope::GetRefusalCount();
	CGImageHandle native = LoadNativeImage(path.c_str(), &alpha);
	if (native == nullptr)
	{
		// A file refused for the caller's limit may load for another caller.
		if (CDecodeLimitScope::GetRefusalCount() != refusals)
			rememberFailure = false;
		if (found == m_Images.end() && rememberFailure)
			m_Images.emplace(path, SImageEntry{nullptr, false});
		return nullptr;
	}
	std::unique_ptr<ISharedImage> image(new CSharedImage(native));
	// The table keeps a clone and the caller gets the first reference, so the count is 2 while the
	// caller holds it.
	const SImageEntry entry{CloneOrNull(image.get()), alpha};
	// Only a mask look-up gets here over a failure entry: the file loads now, so it replaces the failure.
	if (found != m_Images.end())
		found->second = entry;
	else
		m_Images.emplace(path, entry);
	*hasAlpha = alpha;
	return image.release();
}

ISharedImage* CGraphicResourcesManager::GetMaskedImage(const char* path, const char* maskPath, bool* hasAlpha)
{
	if (IsEmpty(maskPath))
		return GetImage(path, hasAlpha);
	if (IsEmpty(path))
		return nullptr;
	Core::CAutoLock guard(m_Lock);
	std::string key(path);
	// With NUL as the separator, "a" with mask "bc" and "ab" with mask "c" give different keys.
	key += '\0';
	key += maskPath;
	bool alpha = false;
	ISharedImage* result = nullptr;
	auto found = m_MaskedImages.find(key);
	// A remembered failure comes back as null with its stored flag.
	if (found != m_MaskedImages.end())
	{
		alpha = found->second.hasAlpha;
		result = CloneOrNull(found->second.image);
	}
	else
	{
		bool remember = false;
		result = LoadMaskedImage(path, maskPath, &alpha, &remember);
		// LoadMaskedImage decides whether the outcome may be cached; a null result it lets through
		// becomes a failure entry for the pair.
		if (remember)
			m_MaskedImages.emplace(std::move(key), SImageEntry{CloneOrNull(result), alpha});
	}
	if (hasAlpha != nullptr)
		*hasAlpha = alpha;
	return result;
}

ISharedImage* CGraphicResourcesManager::LoadMaskedImage(const char* path, const char* maskPath,
                                                        bool* hasAlpha, bool* remember)
{
	const unsigned long refusals = CDecodeLimitScope::GetRefusalCount();
	*remember = true;
	std::unique_ptr<ISharedImage> image(FindOrLoadImage(path, hasAlpha, true));
	// A failed image is remembered for the pair only when no decode-limit refusal happened during
	// the look-up.
	if (!image)
	{
		*remember = CDecodeLimitScope::GetRefusalCount() == refusals;
		return nullptr;
	}
	bool maskAlpha = false;
	std::unique_ptr<ISharedImage> mask(FindOrLoadImage(maskPath, &maskAlpha, false));
	if (!mask)
	{
		// A missing mask is not remembered: the next request looks for the file again.
		*remember = false;
		return image.release();
	}
	// A null combination leaves remember true, so the pair is cached as a failure; the image and
	// mask references are released on return either way.
	ISharedImage* combined = CreateMaskedImage(*image, *mask);
	*hasAlpha = combined != nullptr;
	return combined;
}

ISharedBitmap* CGraphicResourcesManager::GetAlphaMask(const char* path)
{
	if (IsEmpty(path))
		return nullptr;
	Core::CAutoLock guard(m_Lock);
	// A hit is the common case: the look-up key reuses the scratch text's storage.
	m_Key.assign(path);
	const std::string& key = m_Key;
	auto found = m_AlphaMasks.find(key);
	if (found != m_AlphaMasks.end())
		return static_cast<const ISharedBitmap*>(found->second)->Clone();
	bool alpha = false;
	std::unique_ptr<ISharedImage> image(FindOrLoadImage(key, &alpha, true));
	// An image without alpha leaves no entry in this table, so each such request repeats only the
	// image look-up, which is itself cached.
	if (!image || !alpha)
		return nullptr;
	std::unique_ptr<ISharedBitmap> mask(CreateAlphaMask(*image));
	// A mask without pixels is not cached and comes back as null.
	if (!mask || mask->GetConstBits() == nullptr)
		return nullptr;
	m_AlphaMasks.emplace(key, static_cast<const ISharedBitmap&>(*mask).Clone());
	return mask.release();
}

ISharedBitmap* CGraphicResourcesManager::GetBitmap(const char* path)
{
	if (IsEmpty(path))
		return nullptr;
	Core::CAutoLock guard(m_Lock);
	m_Key.assign(path);
	const std::string& key = m_Key;
	auto found = m_Bitmaps.find(key);
	if (found != m_Bitmaps.end())
		return static_cast<const ISharedBitmap*>(found->second)->Clone();
	bool alpha = false;
	std::unique_ptr<ISharedImage> image(FindOrLoadImage(key, &alpha, true));
	if (!image)
		return nullptr;
	std::unique_ptr<CDIBBitmap> bitmap(new CDIBBitmap(image->GetSize(), 1));
	// Without pixel memory nothing is cached, and the unique_ptr frees the bitmap.
	if (bitmap->GetBits() == nullptr)
		return nullptr;
	DrawImageIntoBitmap(*image, *bitmap, Core::C2DPoint(0, 0));
	m_Bitmaps.emplace(key, static_cast<const ISharedBitmap&>(*bitmap).Clone());
	return bitmap.release();
}

void CGraphicResourcesManager::Purge(bool all)
{
	Core::CAutoLock guard(m_Lock);
	PurgeTable(m_Images, all);
	PurgeTable(m_MaskedImages, all);
	PurgeTable(m_AlphaMasks, all);
	PurgeTable(m_Bitmaps, all);
}

void CGraphicResourcesManager::PurgeTable(ImageTable& table, bool all)
{
	for (auto entry = table.begin(); entry != table.end();)
	{
		ISharedImage* image = entry->second.image;
		// A count of 1 means the cache's clone is the only holder. Failure entries hold no image,
		// so they go only when all is set.
		const bool release = all || (image != nullptr && image->GetReferenceCount() == 1);
		if (!release)
		{
			++entry;
			continue;
		}
		delete image;
		entry = table.erase(entry);
	}
}

void CGraphicResourcesManager::PurgeTable(BitmapTable& table, bool all)
{
	for (auto entry = table.begin(); entry != table.end();)
	{
		ISharedBitmap* bitmap = entry->second;
		// Bitmap tables hold no failure entries, so every entry has an object to count.
		if (!all && bitmap->GetReferenceCount() != 1)
		{
			++entry;
			continue;
		}
		delete bitmap;
		entry = table.erase(entry);
	}
}

} // namespace Graphics
} // namespace Pellix
