/*
 * Tests CPendingFile, which writes new content to a temporary file beside the target and leaves
 * the old file as it was until Commit. Create checks the target and answers with an
 * EPendingFileResult; once nothing is open, Write and Commit answer kPendingFileNotOpen, and an
 * object destroyed without Commit removes its temporary file. The cases cover refused targets,
 * writing through links, kept modes, failures that must leave the old file untouched, a fixed
 * limit on how many files may be pending at once, and several threads writing together.
 */
#include "Pellix/System/CPendingFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Support/TempFolder.h"

using namespace Pellix::System;
using PellixTest::CTempFolder;

namespace
{

mode_t ModeOf(const std::string& path)
{
	struct stat info;
	// lstat describes a link itself rather than its target; 0 on failure matches no file type
	// test.
	return lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

// Runs Create, Write and Commit in turn, stopping at the first result other than kPendingFileOK
// and returning it.
EPendingFileResult WriteWhole(const std::string& path, const std::string& content)
{
	CPendingFile file;
	EPendingFileResult result = file.Create(path.c_str());
	if (result == kPendingFileOK)
		result = file.Write(content.data(), content.size());
	if (result == kPendingFileOK)
		result = file.Commit();
	return result;
}

} // namespace

TEST(PendingFile, TargetsThatAreNotRegularWritableFilesAreRefusedAndNothingChanges)
{
	CTempFolder folder;
	folder.WriteFile("protected", "keep me");
	ASSERT_EQ(chmod(folder.PathOf("protected").c_str(), 0444), 0);
	ASSERT_EQ(mkdir(folder.PathOf("folder").c_str(), 0755), 0);
	ASSERT_EQ(mkfifo(folder.PathOf("fifo").c_str(), 0644), 0);
	ASSERT_EQ(symlink("/dev/null", folder.PathOf("to-device").c_str()), 0);
	ASSERT_EQ(symlink("loop-b", folder.PathOf("loop-a").c_str()), 0);
	ASSERT_EQ(symlink("loop-a", folder.PathOf("loop-b").c_str()), 0);
	// Names taken before any Create; each case compares against them to show no temporary file was
	// left.
	const std::vector<std::string> before = folder.ListNames();

	const struct
	{
		const char* m_What;
		std::string m_Path;
		EPendingFileResult m_Result;
	} cases[] = {
	    {"an empty name", "", kPendingFileNotAFileName},
	    {"a name ending in a separator", folder.PathOf("new/"), kPendingFileNotAFileName},
	    {"a folder", folder.PathOf("folder"), kPendingFileNotAFileName},
	    {"a FIFO", folder.PathOf("fifo"), kPendingFileNotRegular},
	    {"a link to a device", folder.PathOf("to-device"), kPendingFileNotRegular},
	    {"a write-protected file", folder.PathOf("protected"), kPendingFileWriteProtected},
	    {"links in a loop", folder.PathOf("loop-a"), kPendingFileBadLink},
	    {"a name longer than its folder takes", folder.PathOf(std::string(256, 'n')),
	     kPendingFileNameTooLong},
	    {"a folder that does not exist", folder.PathOf("missing/file"), kPendingFileBadPath},
	};
	for (const auto& entry : cases)
	{
		SCOPED_TRACE(entry.m_What);
		CPendingFile file;
		// Every refused Create leaves nothing open: no descriptor, and Write and Commit both
		// report not open.
		EXPECT_EQ(file.Create(entry.m_Path.c_str()), entry.m_Result);
		EXPECT_EQ(file.GetDescriptor(), -1);
		EXPECT_EQ(file.Write("x", 1), kPendingFileNotOpen);
		EXPECT_EQ(file.Commit(), kPendingFileNotOpen);
		EXPECT_EQ(folder.ListNames(), before);
	}
	EXPECT_EQ(CTempFolder::ReadFile(folder.PathOf("protected")), "keep me");
	EXPECT_TRUE(S_ISFIFO(ModeOf(folder.PathOf("fifo"))));

	CPendingFile longName;
	ASSERT_EQ(longName.Create(folder.PathOf(std::string(256, 'n')).c_str()), kPendingFileNameTooLong);
	// GetNameLimit reports the folder's longest allowed name, 255, one under the 256-character
	// name refused above.
	EXPECT_EQ(longName.GetNameLimit(), 255);
	CPendingFile missingFolder;
	ASSERT_EQ(missingFolder.Create(folder.PathOf("missing/file").c_str()), kPendingFileBadPath);
	// GetSystemError keeps the errno behind the refusal, here ENOENT for the missing folder.
	EXPECT_EQ(missingFolder.GetSystemError(), ENOENT);
}

TEST(PendingFile, ALinkIsWrittenThroughAndTheReplacedFileKeepsItsModeWithoutSetIdBits)
{
	CTempFolder folder;
	folder.WriteFile("target", "old");
	ASSERT_EQ(chmod(folder.PathOf("target").c_str(), 0640), 0);
	ASSERT_EQ(symlink("target", folder.PathOf("link").c_str()), 0);
	ASSERT_EQ(symlink("new", folder.PathOf("dangling").c_str()), 0);
	folder.WriteFile("marked", "old");
	ASSERT_EQ(chmod(folder.PathOf("marked").c_str(), 06755), 0);

	ASSERT_EQ(WriteWhole(folder.PathOf("link"), "through the link"), kPendingFileOK);
	// The link is still a link afterwards: the file behind it was replaced, not the link.
	EXPECT_TRUE(S_ISLNK(ModeOf(folder.PathOf("link"))));
	EXPECT_EQ(CTempFolder::ReadFile(folder.PathOf("target")), "through the link");
	EXPECT_EQ(ModeOf(folder.PathOf("target")) & 07777, 0640u);

	// A link to a missing file makes that file.
	ASSERT_EQ(WriteWhole(folder.PathOf("dangling"), "made"), kPendingFileOK);
	EXPECT_TRUE(S_ISLNK(ModeOf(folder.PathOf("dangling"))));
	EXPECT_EQ(CTempFolder::ReadFile(folder.PathOf("new")), "made");

	ASSERT_EQ(WriteWhole(folder.PathOf("marked"), "new"), kPendingFileOK);
	// 06755 comes back as 0755: the set-user-id and set-group-id bits are dropped while the
	// permission bits are kept.
	EXPECT_EQ(ModeOf(folder.PathOf("marked")) & 07777, 0755u);
	// No temporary file remains, and "new" was made by writing through the dangling link.
	EXPECT_EQ(folder.ListNames(), (std::vector<std::string>{"dangling", "link", "marked", "new", "target"}));
}

TEST(PendingFile, TheOldFileStaysUntilCommitAndEveryFailureLeavesItAndNoTemporaryFile)
{
	CTempFolder folder;
	const std::string state = folder.WriteFile("state", "old");
	{
		CPendingFile abandoned;
		ASSERT_EQ(abandoned.Create(state.c_str()), kPendingFileOK);
		ASSERT_EQ(abandoned.Write("new", 3), kPendingFileOK);
		EXPECT_EQ(CTempFolder::ReadFile(state), "old");
		const std::vector<std::string> names = folder.ListNames();
		ASSERT_EQ(names.size(), 2u);
		// rfind with position 0 matches only at the start, so this checks that the temporary name
		// begins with a dot, the target's name and ".partial-".
		EXPECT_EQ(names[0].rfind(".state.partial-", 0), 0u) << names[0];
	}
	// Leaving scope without Commit removed the temporary file and kept the old content.
	EXPECT_EQ(folder.ListNames(), std::vector<std::string>{"state"});
	EXPECT_EQ(CTempFolder::ReadFile(state), "old");

	// A write the system refuses: the temporary file goes at once, and nothing can be committed.
	{
		CPendingFile failing;
		ASSERT_EQ(failing.Create(state.c_str()), kPendingFileOK);
		const int readOnly = open("/dev/null", O_RDONLY | O_CLOEXEC);
		ASSERT_GE(readOnly, 0);
		// dup2 puts a read-only descriptor in the temporary file's slot, so the next write fails
		// with EBADF.
		ASSERT_GE(dup2(readOnly, failing.GetDescriptor()), 0);
		close(readOnly);
		EXPECT_EQ(failing.Write("new", 3), kPendingFileSystemFailure);
		EXPECT_EQ(failing.GetSystemError(), EBADF);
		// After a failed write the descriptor is closed and reported as -1.
		EXPECT_EQ(failing.GetDescriptor(), -1);
		EXPECT_EQ(folder.ListNames(), std::vector<std::string>{"state"});
		EXPECT_EQ(failing.Commit(), kPendingFileNotOpen);
		EXPECT_EQ(CTempFolder::ReadFile(state), "old");
	}

	// A FIFO put at the path while the file was written is not replaced.
	{
		CPendingFile replaced;
		ASSERT_EQ(replaced.Create(state.c_str()), kPendingFileOK);
		ASSERT_EQ(replaced.Write("new", 3), kPendingFileOK);
		ASSERT_EQ(unlink(state.c_str()), 0);
		ASSERT_EQ(mkfifo(state.c_str(), 0644), 0);
		// The path now names a FIFO instead of the file Create checked, so CheckTarget and Commit
		// both refuse, and the FIFO is not replaced.
		EXPECT_EQ(replaced.CheckTarget(), kPendingFileTargetReplaced);
		EXPECT_EQ(replaced.Commit(), kPendingFileTargetReplaced);
		EXPECT_TRUE(S_ISFIFO(ModeOf(state)));
		EXPECT_EQ(folder.ListNames(), std::vector<std::string>{"state"});
	}
}

TEST(PendingFile, APendingFileGivesItsPlaceBackHoweverItEnds)
{
	CTempFolder folder;
	std::vector<std::unique_ptr<CPendingFile>> held;
	// kMaxPending - 1 objects hold places, leaving exactly one for the rest of the test.
	for (int i = 0; i < CPendingFile::kMaxPending - 1; ++i)
	{
		held.emplace_back(new CPendingFile);
		ASSERT_EQ(held.back()->Create(folder.PathOf("held" + std::to_string(i)).c_str()), kPendingFileOK);
	}
	// One place is left: each of these needs the one before to have given it back.
	const std::string path = folder.PathOf("file");
	ASSERT_EQ(WriteWhole(path, "committed"), kPendingFileOK);
	ASSERT_EQ(WriteWhole(path, "committed again"), kPendingFileOK);
	CPendingFile refused;
	// A failed Create must hand its place back too, or the abandoned Create below would be
	// refused.
	ASSERT_EQ(refused.Create(folder.PathOf("missing/file").c_str()), kPendingFileBadPath);
	{
		CPendingFile abandoned;
		ASSERT_EQ(abandoned.Create(path.c_str()), kPendingFileOK);
		CPendingFile oneTooMany;
		// With every place taken by the held objects plus abandoned, one more Create is refused.
		EXPECT_EQ(oneTooMany.Create(folder.PathOf("extra").c_str()), kPendingFileTooMany);
	}
	CPendingFile last;
	EXPECT_EQ(last.Create(path.c_str()), kPendingFileOK);
	// Releasing the held places while last is still pending does not disturb it.
	held.clear();
	EXPECT_EQ(last.Write("last", 4), kPendingFileOK);
	EXPECT_EQ(last.Commit(), kPendingFileOK);
	// Only the committed file is left; the held objects removed their temporary files.
	EXPECT_EQ(folder.ListNames(), std::vector<std::string>{"file"});
	EXPECT_EQ(CTempFolder::ReadFile(path), "last");
}

TEST(PendingFile, ThreadsWritingAtOnceEachGetTheirWholeFile)
{
	CTempFolder folder;
	const int kThreads = 4;
	const int kFilesEach = 50;
	std::vector<int> failures(kThreads, 0);
	std::vector<std::thread> threads;
	for (int t = 0; t < kThreads; ++t)
	{
		threads.emplace_back(
		    [&folder, &failures, t]
		    {
			    const std::string path = folder.PathOf("thread" + std::to_string(t));
			    // Every file but the last is abandoned: the places change hands often and cheaply.
			    for (int i = 0; i < kFilesEach; ++i)
			    {
				    // The length grows with i, so each thread's final file is 100 + 49 = 149
				    // copies of its own letter.
				    const std::string content(100 + i, static_cast<char>('a' + t));
				    CPendingFile file;
				    // Write runs only after Create succeeded and Commit only on the last round;
				    // any failing step counts as one failure.
				    if (file.Create(path.c_str()) != kPendingFileOK ||
				        file.Write(content.data(), content.size()) != kPendingFileOK ||
				        (i == kFilesEach - 1 && file.Commit() != kPendingFileOK))
					    ++failures[t];
			    }
		    });
	}
	for (std::thread& thread : threads)
		thread.join();
	// Each thread writes only its own counter, so the vector needs no lock.
	EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
	// None of the 4 × 49 = 196 abandoned temporary files remains.
	EXPECT_EQ(folder.ListNames(), (std::vector<std::string>{"thread0", "thread1", "thread2", "thread3"}));
	for (int t = 0; t < kThreads; ++t)
		EXPECT_EQ(CTempFolder::ReadFile(folder.PathOf("thread" + std::to_string(t))),
		          std::string(100 + kFilesEach - 1, static_cast<char>('a' + t)));
}
