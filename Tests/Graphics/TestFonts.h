// The fonts of the text tests: a fontconfig configuration of its own, made of the DejaVu core files
// added one by one and sans-serif mapped to DejaVu Sans, so that text measures and draws the same
// whatever fonts the machine has. Installed once per process, before any font is made.
#pragma once

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdlib>

#include <fstream>
#include <iterator>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define PELLIX_TEST_FONTS_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELLIX_TEST_FONTS_LEAK_CHECKED 1
#endif
#endif
#if defined(PELLIX_TEST_FONTS_LEAK_CHECKED)
#include <sanitizer/lsan_interface.h>
#endif

namespace PellixTest
{

constexpr const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu/";

inline std::string DejaVuFile(const char* name)
{
	return std::string(kDejaVuFolder) + name;
}

// The families of the DejaVu copies made by MakeRenamedFontFile: "DejaVu Sans" becomes "Rulo Sample".
constexpr const char* kRenamedFamily = "Rulo Sample";
constexpr const char* kRenamedFamilyMono = "Rulo Sample Mono";

// A copy of a DejaVu file at the path whose family names say "Rulo Sample" where they said "DejaVu
// Sans" (a family no machine has, with the glyphs of the original); the path, "" on failure.
inline std::string MakeRenamedFontFile(const char* name, const std::string& path)
{
	std::ifstream in(DejaVuFile(name), std::ios::binary);
	std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	const std::string from = "DejaVu Sans";
	const std::string to = kRenamedFamily;
	// The name table holds each name in single bytes and in UTF-16BE.
	auto wide = [](const std::string& text)
	{
		std::string result;
		for (char c : text)
			result += std::string(1, '\0') + c;
		return result;
	};
	for (const auto& pair : {std::make_pair(from, to), std::make_pair(wide(from), wide(to))})
		for (size_t at = data.find(pair.first); at != std::string::npos; at = data.find(pair.first, at))
			data.replace(at, pair.first.size(), pair.second);
	std::ofstream out(path, std::ios::binary);
	out << data;
	return out && !data.empty() ? path : std::string();
}

inline bool InstallTestFonts()
{
	static const bool s_Installed = [] {
#if defined(PELLIX_TEST_FONTS_LEAK_CHECKED)
		// fontconfig keeps parts of its fonts behind offsets that the leak checker cannot follow, so a
		// check made while the process runs (libFuzzer's, after an input that allocated) would report
		// the configuration: what it allocates here lives until the exit below frees it.
		__lsan::ScopedDisabler configurationLivesUntilExit;
#endif
		FcConfig* config = FcConfigCreate();
		if (config == nullptr)
			return false;
		bool ok = true;
		for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf",
		                         "DejaVuSansMono-Bold.ttf", "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf"})
		{
			const std::string path = DejaVuFile(name);
			ok = FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str())) == FcTrue && ok;
		}
		static const char kAliases[] =
		    "<?xml version=\"1.0\"?><fontconfig><alias><family>sans-serif</family>"
		    "<prefer><family>DejaVu Sans</family></prefer></alias></fontconfig>";
		ok = FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kAliases), FcTrue) == FcTrue && ok;
		ok = FcConfigSetCurrent(config) == FcTrue && ok;
		// The current configuration holds its own reference.
		FcConfigDestroy(config);
		// At exit, after every font made later is gone, the drawing library's font caches and the
		// configuration are freed: fontconfig keeps parts of its fonts behind offsets that the leak
		// checker cannot follow.
		std::atexit([] {
			cairo_debug_reset_static_data();
			FcFini();
		});
		return ok;
	}();
	return s_Installed;
}

} // namespace PellixTest
