/*
 * Tests the path helpers against tables of inputs and expected results. These cover normalising
 * separators, cutting a path to its parent folder, splitting it into name, folder and extension,
 * and making it relative or absolute. They also cover the CFilePath methods for appending,
 * inserting before the extension and handing the text over. The last tests use a temporary folder
 * to check folder creation and existence on the real file system. Each row runs under
 * SCOPED_TRACE, so a failure names its input.
 */
#include "Pellix/System/CFilePath.h"

#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include <sys/stat.h>

using Pellix::Core::CCharString;
using Pellix::System::CFilePath;

namespace
{
// Takes a new[] text returned by a path function.
std::string Take(char* text)
{
	// Owns the text from here on, so it is freed with delete[] whether or not the check below
	// passes.
	std::unique_ptr<char[]> owned(text);
	EXPECT_NE(nullptr, text);
	return text != nullptr ? std::string(text) : std::string();
}
} // namespace

TEST(FilePath, NormalizePathTurnsBackslashesToSlashesAndCollapsesRuns)
{
	const struct
	{
		const char* path;
		const char* expected;
	} cases[] = {
	    {"a//b/c", "a/b/c"},  {"a\\\\b\\c", "a/b/c"}, {"//a", "/a"}, {"a/", "a/"},
	    {"a//", "a/"},        {"abc", "abc"},         {"", ""},      {"\\\\srv\\x", "/srv/x"},
	    {"/a/./b", "/a/./b"}, {"///", "/"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.path);
		CCharString path(c.path);
		Pellix::System::NormalizePath(path);
		EXPECT_STREQ(c.expected, path.GetString());
		// The stored length is compared with the characters too, so a result whose length
		// disagrees with its text fails.
		EXPECT_EQ(static_cast<int>(strlen(c.expected)), path.GetLength());
	}
}

TEST(FilePath, GetParentFolderPathCutsTheLastComponentAndLeavesTheRootAlone)
{
	const struct
	{
		const char* path;
		const char* expected;
	} cases[] = {
	    {"/a/b/c", "/a/b"}, {"/a/b/", "/a/"}, {"/a", ""}, {"/", "/"}, {"abc", ""},
	    {"a//b", "a"},      {"a\\b\\", "a/"}, {"a/", ""}, {"", ""},   {"//a//b//", "/a/"},
	};
	// A trailing slash counts as an empty last component, so only that is cut: "/a/b/" gives
	// "/a/". A lone root is kept, and a path without a separator becomes empty.
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.path);
		CCharString path(c.path);
		Pellix::System::GetParentFolderPath(path);
		EXPECT_STREQ(c.expected, path.GetString());
		EXPECT_EQ(static_cast<int>(strlen(c.expected)), path.GetLength());
	}
}

TEST(FilePath, SplittingFunctionsReturnTheNamedPartsAsNewTexts)
{
	const struct
	{
		const char* path;
		const char* fileName;
		const char* folder;
		const char* extension;
		const char* nameWithoutExtension;
	} cases[] = {
	    {"/a/b.txt", "b.txt", "/a/", ".txt", "b"},
	    // The extension is taken from the last '.' of the whole path, the bare name from the file name.
	    {"/a.d/b", "b", "/a.d/", ".d/b", "b"},
	    {".hidden", ".hidden", "", ".hidden", ""},
	    {"/a/", "", "/a/", "", ""},
	    {"abc", "abc", "", "", "abc"},
	    {"", "", "", "", ""},
	    {"x.tar.gz", "x.tar.gz", "", ".gz", "x.tar"},
	    {"/", "", "/", "", ""},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.path);
		const CCharString path(c.path);
		// Each function returns a new[] text that Take frees. For ".hidden" the whole name counts
		// as the extension, which leaves the bare name empty.
		EXPECT_EQ(c.fileName, Take(Pellix::System::GetFileName(path)));
		EXPECT_EQ(c.folder, Take(Pellix::System::GetFolderPath(path)));
		EXPECT_EQ(c.extension, Take(Pellix::System::GetFileExtension(path)));
		EXPECT_EQ(c.nameWithoutExtension, Take(Pellix::System::GetFileNameWithoutExtension(path)));
	}
}

TEST(FilePath, MakeRelativePathMatchesTheFolderUpToASeparatorIgnoringCaseAndKeepsTheRestsCase)
{
	const struct
	{
		const char* path;
		const char* folder;
		bool result;
		const char* expected;
	} cases[] = {
	    {"/Users/X/Skins/a.xml", "/users/x/skins", true, "a.xml"},
	    {"/Users/X/Skins/a.xml", "/users/x/skins/", true, "a.xml"},
	    {"/Users/X/Skins/a.xml", "\\users\\x\\\\skins", true, "a.xml"},
	    {"/a/b/Sub/F.XML", "/A/B", true, "Sub/F.XML"},
	    {"\\Users\\X\\\\Skins\\a.xml", "/users/x/skins", true, "a.xml"},
	    {"/a/", "/a", true, ""},
	    // The folder must end at a separator of the path; on a miss the path is still normalised.
	    {"/Users/X/Skins/a.xml", "/users/x/skin", false, "/Users/X/Skins/a.xml"},
	    {"/a", "/a", false, "/a"},
	    {"/a//b/c", "/x", false, "/a/b/c"},
	    {"rel/a.xml", nullptr, false, "rel/a.xml"},
	};
	// The folder is normalised and compared ignoring case, and it must end where the path has a
	// separator. "/users/x/skin" misses "/Users/X/Skins/a.xml" because 'S' follows, not '/'. "/a"
	// misses "/a" because nothing follows, while "/a/" gives "".
	for (const auto& c : cases)
	{
		SCOPED_TRACE(std::string(c.path) + " in " + (c.folder != nullptr ? c.folder : "(null)"));
		CCharString path(c.path);
		EXPECT_EQ(c.result, Pellix::System::MakeRelativePath(path, c.folder));
		EXPECT_STREQ(c.expected, path.GetString());
	}
}

TEST(FilePath, MakeAbsolutePathJoinsARelativePathToTheNormalisedFolderOnly)
{
	const struct
	{
		const char* path;
		const char* folder;
		bool result;
		const char* expected;
	} cases[] = {
	    {"a.xml", "/x/", true, "/x/a.xml"},
	    {"a.xml", "/x", true, "/x/a.xml"},
	    {"a.xml", "\\x\\\\y", true, "/x/y/a.xml"},
	    {"", "/x", true, "/x/"},
	    // Only the folder is normalised.
	    {"a//b", "/x", true, "/x/a//b"},
	    {"a.xml", nullptr, true, "a.xml"},
	    {"/y/a.xml", "/x", false, "/y/a.xml"},
	};
	// A path that starts with a separator counts as absolute and is kept with false. A null folder
	// leaves a relative path as it is and still returns true.
	for (const auto& c : cases)
	{
		SCOPED_TRACE(std::string(c.path) + " in " + (c.folder != nullptr ? c.folder : "(null)"));
		CCharString path(c.path);
		EXPECT_EQ(c.result, Pellix::System::MakeAbsolutePath(path, c.folder));
		EXPECT_STREQ(c.expected, path.GetString());
	}
}

TEST(FilePath, AppendAddsOneSeparatorOnlyBetweenNonEmptyParts)
{
	const struct
	{
		const char* path;
		const char* part;
		const char* expected;
	} cases[] = {
	    {"a", "b", "a/b"}, {"a/", "b", "a/b"},   {"", "b", "b"},         {nullptr, "b", "b"},
	    {"a", "", "a/"},   {"a", nullptr, "a/"}, {nullptr, nullptr, ""}, {"/", "b/c", "/b/c"},
	};
	// A separator follows a non-empty path that lacks one, even when the part is empty or null
	// ("a" gives "a/"). An empty or null path takes the part as it is.
	for (const auto& c : cases)
	{
		SCOPED_TRACE(std::string(c.path != nullptr ? c.path : "(null)") + " + " +
		             (c.part != nullptr ? c.part : "(null)"));
		CFilePath path(c.path);
		path.Append(c.part);
		EXPECT_STREQ(c.expected, path.GetPath());
	}
}

TEST(FilePath, InsertBeforeExtensionUsesTheLastDotOfTheWholePath)
{
	const struct
	{
		const char* path;
		const char* expected;
	} cases[] = {
	    {"skin/knob.png", "skin/knob_hi.png"},
	    {"a.b.c", "a.b_hi.c"},
	    {"a.d/b", "a_hi.d/b"},
	    {"skin/knob", "skin/knob"},
	    {"", ""},
	};
	// The insertion point is the last dot of the whole path, so "a.d/b" becomes "a_hi.d/b". A path
	// with no dot is left unchanged.
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.path);
		CFilePath path(c.path);
		path.InsertBeforeExtension("_hi");
		EXPECT_STREQ(c.expected, path.GetPath());
	}
}

TEST(FilePath, DetachHandsTheTextOverAndAttachTakesOneBack)
{
	CFilePath path("/a/b");
	// Detach hands over a new[] text, freed here by the array form of unique_ptr. The path then
	// reads as empty.
	std::unique_ptr<char[]> text(path.Detach());
	ASSERT_NE(nullptr, text);
	EXPECT_STREQ("/a/b", text.get());
	EXPECT_STREQ("", path.GetPath());

	// release gives ownership back to the path, which the Append below then extends.
	path.Attach(text.release());
	EXPECT_STREQ("/a/b", path.GetPath());
	path.Append("c");
	EXPECT_STREQ("/a/b/c", path.GetPath());
}

TEST(FilePath, CreateFolderMakesAnOwnerOnlyFolderAndAcceptsOneThatExists)
{
	PellixTest::CTempFolder temp;
	const std::string folder = temp.PathOf("made");

	ASSERT_TRUE(Pellix::System::CreateFolder(folder.c_str()));
	struct stat info;
	ASSERT_EQ(0, stat(folder.c_str(), &info));
	EXPECT_TRUE(S_ISDIR(info.st_mode));
	// Only the permission bits are compared: 0700 means read, write and search for the owner
	// alone.
	EXPECT_EQ(0700u, info.st_mode & 0777u);

	EXPECT_TRUE(Pellix::System::CreateFolder(folder.c_str()));
}

TEST(FilePath, CreateFolderFailsWithoutTheParentOrWithAFileInTheWay)
{
	PellixTest::CTempFolder temp;
	const std::string orphan = temp.PathOf("missing/child");
	EXPECT_FALSE(Pellix::System::CreateFolder(orphan.c_str()));
	// Checks that the failed call did not create the missing parent on the way.
	EXPECT_FALSE(Pellix::System::FileExists(temp.PathOf("missing").c_str()));

	const std::string file = temp.WriteFile("plain", "x");
	EXPECT_FALSE(Pellix::System::CreateFolder(file.c_str()));

	EXPECT_FALSE(Pellix::System::CreateFolder(nullptr));
	EXPECT_FALSE(Pellix::System::CreateFolder(""));
}

TEST(FilePath, FileExistsReportsFilesAndFoldersOnly)
{
	PellixTest::CTempFolder temp;
	const std::string file = temp.WriteFile("present.txt", "x");
	EXPECT_TRUE(Pellix::System::FileExists(file.c_str()));
	EXPECT_TRUE(Pellix::System::FileExists(temp.GetPath().c_str()));
	EXPECT_FALSE(Pellix::System::FileExists(temp.PathOf("absent.txt").c_str()));
	EXPECT_FALSE(Pellix::System::FileExists(nullptr));
}
