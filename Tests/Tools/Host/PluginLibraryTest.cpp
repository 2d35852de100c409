// The built plug-in library as a host finds it: one exported entry and its data folder beside it.

#include <gtest/gtest.h>

#include <cstdio>
#include <dlfcn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{

std::vector<std::string> DefinedDynamicSymbols(const std::string& library)
{
	std::vector<std::string> names;
	const std::string command = "nm -D --defined-only '" + library + "' 2>/dev/null";
	FILE* pipe = popen(command.c_str(), "r");
	if (pipe == nullptr)
		return names;
	char line[1024];
	while (std::fgets(line, sizeof line, pipe) != nullptr)
	{
		// "<address> <type> <name>"; the name is the last word.
		std::istringstream words(line);
		std::string word;
		std::string last;
		while (words >> word)
			last = word;
		if (!last.empty())
			names.push_back(last);
	}
	pclose(pipe);
	return names;
}

} // namespace

TEST(PluginLibrary, ExportsOnlyTheComponentEntryAndAHostFindsIt)
{
	EXPECT_EQ(DefinedDynamicSymbols(BANDORA_PLUGIN_PATH), std::vector<std::string>{"CAUPlugEntry"});

	// The library stays loaded: unloading a plug-in is not part of what a host does here.
	void* module = dlopen(BANDORA_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
	ASSERT_NE(module, nullptr) << dlerror();
	EXPECT_NE(dlsym(module, "CAUPlugEntry"), nullptr);
}

TEST(PluginLibrary, DataFolderBesideItHoldsTheFactoryPresets)
{
	const std::string library = BANDORA_PLUGIN_PATH;
	const std::string folder = library.substr(0, library.rfind('/')) + "/RuridezaBandora data";
	struct stat info;
	ASSERT_EQ(stat((folder + "/Presets/factory.presets").c_str(), &info), 0) << folder;
	EXPECT_TRUE(S_ISREG(info.st_mode));
	EXPECT_GT(info.st_size, 0);
}
