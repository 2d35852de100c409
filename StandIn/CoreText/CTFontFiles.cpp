#include "StandIn/CoreText/CTFontFiles.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace
{

struct SUses
{
	int count;
	// The configuration had the file's faces before its first registration (the application put them
	// there itself): they are never taken out.
	bool external;
};

struct SFontFiles
{
	std::mutex lock;
	std::map<std::string, SUses> uses;
};

SFontFiles& FontFiles()
{
	static SFontFiles s_Files;
	return s_Files;
}

int CountFaces(const std::string& path)
{
	FcFontSet* set = FcConfigGetFonts(nullptr, FcSetApplication);
	int count = 0;
	for (int i = 0; set != nullptr && i < set->nfont; ++i)
	{
		FcChar8* file = nullptr;
		count += FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch &&
		         path == reinterpret_cast<const char*>(file);
	}
	return count;
}

// fontconfig has no call that takes one application file back: its faces are taken out of the
// configuration's application set by the file they came from.
void RemoveFaces(const std::string& path)
{
	FcFontSet* set = FcConfigGetFonts(nullptr, FcSetApplication);
	if (set == nullptr)
		return;
	int kept = 0;
	for (int i = 0; i < set->nfont; ++i)
	{
		FcChar8* file = nullptr;
		if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch &&
		    path == reinterpret_cast<const char*>(file))
			FcPatternDestroy(set->fonts[i]);
		else
			set->fonts[kept++] = set->fonts[i];
	}
	set->nfont = kept;
}

} // namespace

bool CTFontRegisterFile(const char* path)
{
	if (path == nullptr || path[0] == '\0')
		return false;
	SFontFiles& files = FontFiles();
	std::lock_guard<std::mutex> guard(files.lock);
	auto found = files.uses.find(path);
	if (found != files.uses.end())
	{
		++found->second.count;
		return true;
	}
	if (CountFaces(path) > 0)
	{
		files.uses.emplace(path, SUses{1, true});
		return true;
	}
	// fontconfig takes a folder as every font below it, recursively: only a regular file is a font file.
	struct stat status;
	if (stat(path, &status) != 0 || !S_ISREG(status.st_mode))
		return false;
	// A file fontconfig reads without finding a face in it is no font file.
	if (FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path)) != FcTrue || CountFaces(path) == 0)
	{
		RemoveFaces(path);
		return false;
	}
	files.uses.emplace(path, SUses{1, false});
	return true;
}

void CTFontUnregisterFile(const char* path)
{
	if (path == nullptr)
		return;
	SFontFiles& files = FontFiles();
	std::lock_guard<std::mutex> guard(files.lock);
	auto found = files.uses.find(path);
	if (found == files.uses.end())
		return;
	if (--found->second.count > 0)
		return;
	const bool external = found->second.external;
	files.uses.erase(found);
	if (!external)
		RemoveFaces(path);
}

int CTFontGetFileUseCount(const char* path)
{
	if (path == nullptr)
		return 0;
	SFontFiles& files = FontFiles();
	std::lock_guard<std::mutex> guard(files.lock);
	auto found = files.uses.find(path);
	return found != files.uses.end() ? found->second.count : 0;
}
