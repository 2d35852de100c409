#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Pellix/System/OpenWithSystem.h"
#include "Support/TempFolder.h"

namespace
{
std::vector<std::string> g_Opened;
bool RecordOpen(const char* text)
{
	g_Opened.push_back(text);
	return true;
}
} // namespace

// The recording handler stands in for the desktop's opener: nothing is launched.
TEST(OpenWithSystem, HandsTheWholeTextOverAndRefusesEmptyTextsAndOptionLikeOnes)
{
	g_Opened.clear();
	const Pellix::System::TOpenWithSystemHandler previous = Pellix::System::SetOpenWithSystemHandler(&RecordOpen);
	EXPECT_FALSE(Pellix::System::OpenWithSystem(nullptr));
	EXPECT_FALSE(Pellix::System::OpenWithSystem(""));
	EXPECT_FALSE(Pellix::System::OpenWithSystem("--help"));
	EXPECT_TRUE(Pellix::System::OpenWithSystem("file name with 'quotes' & $(signs)"));
	EXPECT_EQ(Pellix::System::SetOpenWithSystemHandler(previous), &RecordOpen);
	EXPECT_EQ(g_Opened, (std::vector<std::string>{"file name with 'quotes' & $(signs)"}));
}

// A stand-in opener on PATH that runs "in the foreground": it tells the test its process id and the
// text it got, then blocks until the test closes a pipe. The call must answer before that, and the
// opener must be reaped once it ends, with no zombie left.
TEST(OpenWithSystem, AnswersWhileTheOpenerStillRunsAndReapsItWhenItEnds)
{
	PellixTest::CTempFolder folder;
	const std::string opener = folder.WriteFile("xdg-open", "#!/bin/sh\n"
	                                                        "echo \"$$ $1\" >&\"$PELLIX_TEST_STARTED_FD\"\n"
	                                                        "cat <&\"$PELLIX_TEST_HOLD_FD\" >/dev/null\n");
	ASSERT_EQ(chmod(opener.c_str(), 0700), 0);
	// The ends the opener keeps stay open across its exec; the test's own ends do not.
	int started[2];
	int hold[2];
	ASSERT_EQ(pipe2(started, O_CLOEXEC), 0);
	ASSERT_EQ(pipe2(hold, O_CLOEXEC), 0);
	ASSERT_EQ(fcntl(started[1], F_SETFD, 0), 0);
	ASSERT_EQ(fcntl(hold[0], F_SETFD, 0), 0);
	const char* oldPath = getenv("PATH");
	const std::string savedPath = oldPath != nullptr ? oldPath : "";
	setenv("PATH", (folder.GetPath() + ":" + savedPath).c_str(), 1);
	setenv("PELLIX_TEST_STARTED_FD", std::to_string(started[1]).c_str(), 1);
	setenv("PELLIX_TEST_HOLD_FD", std::to_string(hold[0]).c_str(), 1);

	const bool opened = Pellix::System::OpenWithSystem("https://example.org/a b");

	setenv("PATH", savedPath.c_str(), 1);
	unsetenv("PELLIX_TEST_STARTED_FD");
	unsetenv("PELLIX_TEST_HOLD_FD");
	close(started[1]);
	close(hold[0]);
	EXPECT_TRUE(opened);

	// The opener is running, and blocked: it wrote its line and holds the read end of the pipe.
	std::string line;
	char c = 0;
	while (read(started[0], &c, 1) == 1 && c != '\n')
		line += c;
	close(started[0]);
	const size_t space = line.find(' ');
	ASSERT_NE(space, std::string::npos) << line;
	EXPECT_EQ(line.substr(space + 1), "https://example.org/a b");
	const pid_t child = static_cast<pid_t>(std::stol(line.substr(0, space)));
	EXPECT_EQ(kill(child, 0), 0);

	// Ended, the opener is reaped by the call's own waiter: a zombie would still answer kill.
	close(hold[1]);
	bool reaped = false;
	for (int i = 0; i < 20000 && !reaped; ++i)
	{
		reaped = kill(child, 0) != 0 && errno == ESRCH;
		if (!reaped)
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	EXPECT_TRUE(reaped);
}
