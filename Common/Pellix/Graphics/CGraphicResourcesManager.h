// The cache of the skins' image files: every file is decoded once and handed out as shared references,
// together with the masked images, alpha masks and grey mask bitmaps made from those files.
//
// Every reference the cache keeps is a clone it owns, and every reference it returns is owned by the
// caller, so an object is in use outside the cache exactly when its reference count is above 1.
// Keys are the paths as given, compared byte for byte (no normalisation). Each kind of object has a
// table of its own, so that no file name can be taken for the key of another kind.
#pragma once

#include "Pellix/System/CCriticalSection.h"

#include <string>
#include <unordered_map>

namespace Pellix
{
namespace Graphics
{

class ISharedBitmap;
class ISharedImage;

class CGraphicResourcesManager
{
public:
	CGraphicResourcesManager() = default;
	CGraphicResourcesManager(const CGraphicResourcesManager&) = delete;
	CGraphicResourcesManager& operator=(const CGraphicResourcesManager&) = delete;
	// Purges everything.
	virtual ~CGraphicResourcesManager();

	// The image of the file, owned by the caller; null for a null or empty path and for a file that
	// cannot be loaded. A failed load is remembered: the file is not tried again until a purge.
	// hasAlpha (when given) receives whether the image carries alpha, false on failure.
	ISharedImage* GetImage(const char* path, bool* hasAlpha);
	// The image with the grey of the mask file as its alpha (hasAlpha then true). Without a mask path,
	// or with an empty one, the same as GetImage. When the mask file cannot be loaded the plain image
	// comes back with its own flag and nothing is remembered, so a mask file that appears later is
	// used. When the image itself fails, that failure is remembered for the pair.
	ISharedImage* GetMaskedImage(const char* path, const char* maskPath, bool* hasAlpha);
	// An 8-bit grey bitmap of the image's alpha (0 transparent, 255 opaque), owned by the caller. Null
	// for an image without alpha (nothing is kept for it) and for a file that cannot be loaded.
	ISharedBitmap* GetAlphaMask(const char* path);
	// An 8-bit grey rendering of the file (the mouse masks), owned by the caller; null when the file
	// cannot be loaded.
	ISharedBitmap* GetBitmap(const char* path);
	// all: releases every cached object and forgets every failure. Otherwise releases only the objects
	// that nobody outside the cache holds; objects in use and remembered failures stay.
	void Purge(bool all);

private:
	struct SImageEntry
	{
		ISharedImage* image; // null records a failed load
		bool hasAlpha;
	};
	using ImageTable = std::unordered_map<std::string, SImageEntry>;
	using BitmapTable = std::unordered_map<std::string, ISharedBitmap*>;

	// The cached image of the path, loading it when it has no entry yet. rememberFailure false leaves
	// no entry for a file that cannot be loaded and tries again a file that failed before.
	ISharedImage* FindOrLoadImage(const std::string& path, bool* hasAlpha, bool rememberFailure);
	ISharedImage* LoadMaskedImage(const char* path, const char* maskPath, bool* hasAlpha, bool* remember);
	static void PurgeTable(ImageTable& table, bool all);
	static void PurgeTable(BitmapTable& table, bool all);

	// The cache is reached through the process-wide resources manager, so its tables are guarded. The
	// objects it hands out belong to the caller's thread like every graphics object.
	System::CCriticalSection m_Lock;
	ImageTable m_Images;
	// Keyed by the image path, a NUL and the mask path: NUL ends every path, so no pair of paths can
	// give the key of another pair.
	ImageTable m_MaskedImages;
	BitmapTable m_AlphaMasks;
	BitmapTable m_Bitmaps;
	// The key of the bitmap look-ups, kept between calls (guarded by the lock).
	std::string m_Key;
};

} // namespace Graphics
} // namespace Pellix
