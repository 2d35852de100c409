// The legal texts: the notice carries the product's notice line, THIRD-PARTY.txt names every library
// the built module and the stand-in system library ask the loader for, and the packages' copyright
// files are copied when there and skipped, never failed, when not.

#include "Tools/SkinArt/LegalFiles.h"

#include "Pellix/Audio/DSP/ProductCopyright.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <elf.h>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

using PellixTest::CTempFolder;
using namespace Tools::SkinArt;

namespace
{

// The DT_NEEDED names of a 64-bit ELF shared library, read from its section table.
std::vector<std::string> NeededLibraries(const std::string& path)
{
	const std::string file = CTempFolder::ReadFile(path);
	std::vector<std::string> names;
	if (file.size() < sizeof(Elf64_Ehdr) || file.compare(0, 4, ELFMAG) != 0 || file[EI_CLASS] != ELFCLASS64)
		return names;
	Elf64_Ehdr header;
	std::memcpy(&header, file.data(), sizeof header);
	const auto section = [&](size_t index) {
		Elf64_Shdr s{};
		const size_t at = header.e_shoff + index * sizeof(Elf64_Shdr);
		if (at + sizeof s <= file.size())
			std::memcpy(&s, file.data() + at, sizeof s);
		return s;
	};
	for (size_t i = 0; i < header.e_shnum; ++i)
	{
		const Elf64_Shdr dynamic = section(i);
		if (dynamic.sh_type != SHT_DYNAMIC)
			continue;
		const Elf64_Shdr strings = section(dynamic.sh_link);
		for (size_t at = dynamic.sh_offset; at + sizeof(Elf64_Dyn) <= dynamic.sh_offset + dynamic.sh_size &&
		                                    at + sizeof(Elf64_Dyn) <= file.size();
		     at += sizeof(Elf64_Dyn))
		{
			Elf64_Dyn entry;
			std::memcpy(&entry, file.data() + at, sizeof entry);
			if (entry.d_tag == DT_NEEDED && strings.sh_offset + entry.d_un.d_val < file.size())
				names.push_back(file.c_str() + strings.sh_offset + entry.d_un.d_val);
		}
	}
	return names;
}

} // namespace

TEST(LegalFiles, ThirdPartyTextNamesEveryLibraryTheModuleNeeds)
{
	const std::string thirdParty = CTempFolder::ReadFile(std::string(BANDORA_DATA_FOLDER) + "/Legal/THIRD-PARTY.txt");
	ASSERT_FALSE(thirdParty.empty());
	EXPECT_EQ(thirdParty, MakeThirdPartyText());
	for (const char* module : {BANDORA_PLUGIN_PATH, STANDIN_LIBRARY_PATH})
	{
		SCOPED_TRACE(module);
		const std::vector<std::string> needed = NeededLibraries(module);
		ASSERT_GT(needed.size(), 3u);
		for (const std::string& name : needed)
		{
			// Our own system stand-in, and the sanitizers' run times of test builds.
			if (name == "libPellixStandIn.so" || name.compare(0, 7, "libasan") == 0 ||
			    name.compare(0, 8, "libubsan") == 0 || name.compare(0, 7, "libtsan") == 0)
				continue;
			EXPECT_NE(thirdParty.find(name + "\n"), std::string::npos) << name;
		}
	}
}

TEST(LegalFiles, TheDataFolderHoldsTheNoticeAndCopyrightFiles)
{
	const std::string legal = std::string(BANDORA_DATA_FOLDER) + "/Legal";
	const std::string notice = CTempFolder::ReadFile(legal + "/NOTICE.txt");
	EXPECT_NE(notice.find(std::string(Pellix::Audio::DSP::GetProductCopyright()) + "\n"), std::string::npos) << notice;
	// The build machine has the packages the build needs, so their copyright files are there.
	for (const char* package : {"libpng16-16", "libxerces-c3.2", "libcairo2", "zlib1g"})
	{
		struct stat info;
		const std::string path = std::string("/usr/share/doc/") + package + "/copyright";
		if (stat(path.c_str(), &info) != 0)
			continue;
		EXPECT_EQ(CTempFolder::ReadFile(legal + "/Debian/" + package + ".txt"), CTempFolder::ReadFile(path)) << package;
	}
}

TEST(LegalFiles, MissingOrOddCopyrightFilesAreSkipped)
{
	CTempFolder docs;
	ASSERT_EQ(mkdir(docs.PathOf("libc6").c_str(), 0755), 0);
	docs.WriteFile("libc6/copyright", "");
	ASSERT_EQ(mkdir(docs.PathOf("zlib1g").c_str(), 0755), 0);
	docs.WriteFile("zlib1g/copyright", "zlib's terms\n");
	// A folder where the file belongs, and a package whose folder is missing altogether.
	ASSERT_EQ(mkdir(docs.PathOf("libcairo2").c_str(), 0755), 0);
	ASSERT_EQ(mkdir(docs.PathOf("libcairo2/copyright").c_str(), 0755), 0);
	CTempFolder data;
	std::string error;
	ASSERT_TRUE(WriteLegalFiles(data.GetPath(), "9.9", docs.GetPath(), error)) << error;
	EXPECT_EQ(CTempFolder::ReadFile(data.PathOf("Legal/Debian/zlib1g.txt")), "zlib's terms\n");
	EXPECT_EQ(CTempFolder::ReadFile(data.PathOf("Legal/NOTICE.txt")), MakeNoticeText("9.9"));
	EXPECT_NE(MakeNoticeText("9.9").find("Rurideza Bandora 9.9\n"), std::string::npos);
	struct stat info;
	EXPECT_NE(stat(data.PathOf("Legal/Debian/libcairo2.txt").c_str(), &info), 0);
	EXPECT_NE(stat(data.PathOf("Legal/Debian/libpng16-16.txt").c_str(), &info), 0);
	EXPECT_EQ(stat(data.PathOf("Legal/Debian/libc6.txt").c_str(), &info), 0);
}
