// "bandora-host editor" and the native controls the windowing stand-in draws: the settings dialog's
// controls as "controls ?" lists them and as snapshots show them, tool tips after "hover", and the live
// view under a virtual X server, clicked through X11 and read back against the snapshot of the same
// state. Snapshots are compared within one test, never with stored pictures.

#include "Support/TempFolder.h"
#include "Tools/Host/HostProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>


#if BANDORA_LIVE_TEST
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#endif

#include <cstdint>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using HostTest::Lines;
using HostTest::ReadPng;
using HostTest::RunHost;
using HostTest::SHostRun;
using PellixTest::CTempFolder;
using testing::HasSubstr;

namespace
{

// The "Menu" button of the default skin's header.
const char* const kOpenMenu = "click 280 20";
// The centre of the "Gain 1 (M)" knob and of the "Tooltips" switch of the default skin.
const char* const kHoverKnob = "hover 103 489";
const char* const kTooltipsOff = "click 876 211";

using SImage = HostTest::SPngImage;

// One parsed "control: " line. Its fields come in the order the line gives them: kind, x, y,
// width, height and state, then an optional " (disabled)", then the caption.
struct SControl
{
	std::string m_Kind;
	// Position and size in snapshot pixels. The first test checks that x + width and y + height
	// stay inside the snapshot.
	int m_X = 0, m_Y = 0, m_W = 0, m_H = 0;
	// A single word. In the expected output it is "on" for the selected tab and "-" for the Ok
	// button.
	std::string m_State;
	bool m_Disabled = false;
	// Everything after the state and the optional disabled mark, so it may hold spaces.
	std::string m_Caption;
};

// The "control: " lines of an output, as a script would read them.
std::vector<SControl> ParseControls(const std::string& output)
{
	std::vector<SControl> controls;
	for (const std::string& line : Lines(output))
	{
		// Other output lines are skipped. 9 is the length of the "control: " prefix.
		if (line.compare(0, 9, "control: ") != 0)
			continue;
		std::istringstream words(line.substr(9));
		SControl control;
		// If a field is missing or not a number, the stream fails and the remaining fields keep
		// their defaults. The control is still added.
		words >> control.m_Kind >> control.m_X >> control.m_Y >> control.m_W >> control.m_H >> control.m_State;
		std::string rest;
		// The rest of the line keeps the space that separated it from the state.
		std::getline(words, rest);
		const std::string disabled = " (disabled)";
		// For example, rest " (disabled) Ok" sets m_Disabled and leaves " Ok", which becomes the
		// caption "Ok".
		if (rest.compare(0, disabled.size(), disabled) == 0)
		{
			control.m_Disabled = true;
			rest = rest.substr(disabled.size());
		}
		// Drops the one separating space. When nothing follows the state, the caption stays empty.
		control.m_Caption = rest.empty() ? rest : rest.substr(1);
		controls.push_back(control);
	}
	return controls;
}

// Counts the distinct RGB values inside the control's rectangle, clipped to the image. A control
// drawn in one flat colour gives 1. A rectangle entirely outside the image gives 0.
size_t ColoursIn(const SImage& image, const SControl& control)
{
	std::set<uint32_t> colours;
	for (int y = control.m_Y; y < control.m_Y + control.m_H && y < image.m_Height; ++y)
	{
		for (int x = control.m_X; x < control.m_X + control.m_W && x < image.m_Width; ++x)
			colours.insert(image.Rgb(x, y));
	}
	return colours.size();
}

// Counts pixels whose RGB differs between the two images inside the rectangle. Unlike ColoursIn it
// does not clip, so the rectangle must lie inside both images.
size_t DifferencesIn(const SImage& a, const SImage& b, const SControl& control)
{
	size_t differences = 0;
	for (int y = control.m_Y; y < control.m_Y + control.m_H; ++y)
	{
		for (int x = control.m_X; x < control.m_X + control.m_W; ++x)
			differences += a.Rgb(x, y) != b.Rgb(x, y) ? 1 : 0;
	}
	return differences;
}

class EditorControls : public testing::Test
{
protected:
	// Builds "editor --do step --do step ...". For example, {"controls ?"} becomes editor --do
	// "controls ?". The run uses the test's folder, which is where Image later reads the snapshots
	// named in the steps.
	SHostRun Editor(std::vector<std::string> steps)
	{
		std::vector<std::string> arguments{"editor"};
		for (const std::string& step : steps)
			arguments.insert(arguments.end(), {"--do", step});
		return RunHost(arguments, m_Folder.GetPath());
	}
	SImage Image(const std::string& name) const { return ReadPng(m_Folder.PathOf(name)); }

	// One folder per test, shared by every Editor run in it. Runs within a test therefore give
	// their snapshots different names.
	CTempFolder m_Folder;
};

TEST_F(EditorControls, MIDIInputTabShowsEveryListedControlAndAClickedBoxRedraws)
{
	// Both runs start with these steps, so the second reaches the same dialog state before its
	// click.
	const std::vector<std::string> open{kOpenMenu, "menu Preset Settings...", "tab MIDI Input"};
	std::vector<std::string> listed = open;
	listed.insert(listed.end(), {"controls ?", "snapshot before.png", "button Cancel"});
	const SHostRun first = Editor(listed);
	ASSERT_EQ(first.m_ExitCode, 0) << first.m_Errors;
	const std::vector<SControl> controls = ParseControls(first.m_Output);
	const SImage before = Image("before.png");
	ASSERT_GT(before.m_Width, 0);

	// Points into controls, which is not changed afterwards, so the pointer stays valid for the
	// second run's comparison.
	const SControl* firstBox = nullptr;
	std::set<std::string> kinds;
	for (const SControl& control : controls)
	{
		// Names the control in any failure message from the checks below.
		SCOPED_TRACE(control.m_Kind + " " + control.m_Caption + " at " + std::to_string(control.m_X) + " " +
		             std::to_string(control.m_Y));
		kinds.insert(control.m_Kind);
		EXPECT_GT(control.m_W, 0);
		EXPECT_LE(control.m_X + control.m_W, before.m_Width);
		EXPECT_LE(control.m_Y + control.m_H, before.m_Height);
		if (control.m_Kind == "button" || control.m_Kind == "checkbox" || control.m_Kind == "popup" ||
		    control.m_Kind == "tab")
		{
			// Clickable kinds must show more than one colour where they are listed. Text fields
			// and views are not checked this way.
			EXPECT_GT(ColoursIn(before, control), 1u);
		}
		if (control.m_Kind == "checkbox" && firstBox == nullptr)
			firstBox = &control;
	}
	// Other kinds may also appear; these six must all be present.
	EXPECT_THAT(kinds, testing::IsSupersetOf({"button", "checkbox", "popup", "tab", "textfield", "view"}));
	EXPECT_THAT(first.m_Output, HasSubstr("control: tab "));
	// The selected tab reports the state "on".
	EXPECT_THAT(first.m_Output, testing::ContainsRegex("control: tab [0-9 ]+ on MIDI Input\n"));
	EXPECT_THAT(first.m_Output, testing::ContainsRegex("control: button [0-9 ]+ - Ok\n"));
	ASSERT_NE(firstBox, nullptr) << first.m_Output;

	// The same dialog again, the first check box clicked at its centre.
	std::vector<std::string> clicked = open;
	// Clicks the box's centre. For example, a box at 300 150 of size 16 by 16 gives "click 308
	// 158".
	clicked.insert(clicked.end(), {"click " + std::to_string(firstBox->m_X + firstBox->m_W / 2) + " " +
	                                   std::to_string(firstBox->m_Y + firstBox->m_H / 2),
	                               "controls ?", "snapshot after.png", "button Cancel"});
	const SHostRun second = Editor(clicked);
	ASSERT_EQ(second.m_ExitCode, 0) << second.m_Errors;
	// The box's own pixels must change between the unclicked and the clicked run.
	EXPECT_GT(DifferencesIn(before, Image("after.png"), *firstBox), 0u);
	const std::vector<SControl> after = ParseControls(second.m_Output);
	// Equal counts let the same index name the same control in both lists, which assumes the host
	// lists controls in a fixed order.
	ASSERT_EQ(after.size(), controls.size());
	// The index of the first check box, taken from its position in the first list.
	const size_t index = static_cast<size_t>(firstBox - controls.data());
	EXPECT_NE(after[index].m_State, firstBox->m_State);
}

TEST_F(EditorControls, AToolTipShowsAfterTheHoverRestsOnlyWhileTooltipsAreOn)
{
	// One run per case. The steps in before come ahead of the hover, and shown says whether the
	// tip must appear.
	struct SCase
	{
		const char* name;
		std::vector<std::string> before;
		bool shown;
	};
	const SCase cases[] = {
	    {"tooltips on", {}, true},
	    {"tooltips off", {kTooltipsOff}, false},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		std::vector<std::string> steps = c.before;
		// "moved" is taken at once after the hover and "rested" after 1500 ms, so only a tip that
		// appears while the pointer rests can tell them apart.
		steps.insert(steps.end(), {kHoverKnob, "snapshot moved.png", "wait 1500", "snapshot rested.png"});
		const SHostRun run = Editor(steps);
		ASSERT_EQ(run.m_ExitCode, 0) << run.m_Errors;
		const std::string moved = CTempFolder::ReadFile(m_Folder.PathOf("moved.png"));
		ASSERT_FALSE(moved.empty());
		// The files are compared as raw bytes. With tooltips on they must differ, and with the
		// switch clicked off they must be identical.
		EXPECT_EQ(moved != CTempFolder::ReadFile(m_Folder.PathOf("rested.png")), c.shown);
	}
}

TEST_F(EditorControls, TheFineEditBoxIsTheFrontWindowWhileItIsOpen)
{
	// "e" on the focused knob opens its fine-edit box; Escape closes it.
	const SHostRun run = Editor({"click 103 489", "key e", "controls ?", "snapshot box.png", "key Escape",
	                             "snapshot editor.png"});
	ASSERT_EQ(run.m_ExitCode, 0) << run.m_Errors;
	const std::vector<SControl> controls = ParseControls(run.m_Output);
	// While the box is open, "controls ?" lists only its text field, which shows it is the front
	// window.
	ASSERT_EQ(controls.size(), 1u) << run.m_Output;
	EXPECT_EQ(controls[0].m_Kind, "textfield");
	// atof gives 0.0 both for a caption reading zero and for one that does not start with a
	// number.
	EXPECT_EQ(std::atof(controls[0].m_Caption.c_str()), 0.0) << controls[0].m_Caption;
	const SImage box = Image("box.png");
	const SImage editor = Image("editor.png");
	// box.png shows the box alone: wide enough for its text field, yet under a quarter of the
	// editor in each direction.
	EXPECT_GE(box.m_Width, controls[0].m_X + controls[0].m_W);
	EXPECT_LT(box.m_Width, editor.m_Width / 4);
	EXPECT_LT(box.m_Height, editor.m_Height / 4);
}

TEST_F(EditorControls, HoverAndControlsStepsRefuseOtherForms)
{
	// Wrong argument counts, a non-number, "controls" without "?" or with another word, and a
	// well-formed hover with a large coordinate.
	const char* const steps[] = {"hover 10", "hover 10 20 30", "hover x 20", "controls", "controls all",
	                             "hover 5000 10"};
	for (const char* step : steps)
	{
		SCOPED_TRACE(step);
		const SHostRun run = Editor({step});
		// Each refused step must end the host with code 2 and be quoted in its error output.
		EXPECT_EQ(run.m_ExitCode, 2) << run.m_Output;
		EXPECT_THAT(run.m_Errors, HasSubstr(step));
	}
}

#if BANDORA_LIVE_TEST

// A virtual X server on a free display, for the test's length; GetDisplay is empty when none started
// (GetReason says why).
class CVirtualDisplay
{
public:
	// Starts Xvfb in a child process with -displayfd, so the server itself writes its display
	// number into the pipe. The child's output goes to /dev/null.
	CVirtualDisplay()
	{
		int pipeEnds[2];
		if (pipe(pipeEnds) != 0)
		{
			m_Reason = "no pipe for the X server's display number";
			return;
		}
		m_Server = fork();
		if (m_Server == 0)
		{
			close(pipeEnds[0]);
			const std::string fd = std::to_string(pipeEnds[1]);
			const int devNull = open("/dev/null", O_WRONLY);
			dup2(devNull, 1);
			dup2(devNull, 2);
			execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
			       "-noreset", static_cast<char*>(nullptr));
			// Reached only when execlp fails. _exit keeps the child from returning into the test
			// process's code.
			_exit(127);
		}
		// With the parent's write end closed, read sees end of file once the child exits without
		// writing, which ends the loop below.
		close(pipeEnds[1]);
		if (m_Server < 0)
		{
			close(pipeEnds[0]);
			m_Reason = "cannot start a process for the X server";
			return;
		}
		// The server writes its display number once it accepts connections.
		std::string number;
		pollfd ready{pipeEnds[0], POLLIN, 0};
		// The server has 15 seconds to report its number.
		const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
		while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end)
		{
			// Waits 100 ms at a time so the deadline is checked between polls.
			if (poll(&ready, 1, 100) <= 0)
				continue;
			char buffer[16];
			const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
			// Zero means end of file, that is, the child exited or closed the pipe. A negative
			// value is a read error.
			if (got <= 0)
				break;
			number.append(buffer, static_cast<size_t>(got));
		}
		close(pipeEnds[0]);
		if (number.find('\n') == std::string::npos)
		{
			m_Reason = "Xvfb could not be started (is the package xvfb installed?)";
			return;
		}
		// For example, "99\n" gives ":99".
		m_Display = ":" + number.substr(0, number.find('\n'));
	}
	CVirtualDisplay(const CVirtualDisplay&) = delete;
	CVirtualDisplay& operator=(const CVirtualDisplay&) = delete;
	~CVirtualDisplay()
	{
		// After a failed start the child may still run, so it is terminated and reaped whenever
		// fork succeeded.
		if (m_Server > 0)
		{
			kill(m_Server, SIGTERM);
			waitpid(m_Server, nullptr, 0);
		}
	}

	const std::string& GetDisplay() const { return m_Display; }
	const std::string& GetReason() const { return m_Reason; }

private:
	pid_t m_Server = -1;
	std::string m_Display;
	std::string m_Reason;
};

// The top-level window of that name on the display, once it is viewable; 0 when none came in time.
Window FindWindow(Display* display, const char* name, std::chrono::steady_clock::time_point end)
{
	// Searches the root's direct children every 50 ms until the deadline.
	while (std::chrono::steady_clock::now() < end)
	{
		Window root = 0, parent = 0;
		Window* children = nullptr;
		unsigned int count = 0;
		Window found = 0;
		if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0)
		{
			for (unsigned int i = 0; i < count && found == 0; ++i)
			{
				char* title = nullptr;
				XWindowAttributes attributes;
				// A match needs the exact name and a map state of IsViewable, so a window that is
				// created but not yet shown keeps the search going.
				if (XFetchName(display, children[i], &title) != 0 && title != nullptr && std::string(title) == name &&
				    XGetWindowAttributes(display, children[i], &attributes) != 0 &&
				    attributes.map_state == IsViewable)
					found = children[i];
				// XFetchName allocates the title, so it is freed on every pass.
				if (title != nullptr)
					XFree(title);
			}
			if (children != nullptr)
				XFree(children);
		}
		if (found != 0)
			return found;
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
	}
	return 0;
}

// How many pixels of the window differ from the image by more than 2 in a channel (all of them when
// the sizes differ).
size_t DifferencesFrom(Display* display, Window window, const SImage& image)
{
	XWindowAttributes attributes;
	// One more than the pixel count guarantees a non-zero result even for an empty image, so
	// AwaitImage keeps waiting.
	if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.width != image.m_Width ||
	    attributes.height != image.m_Height)
		return image.m_Pixels.size() + 1;
	XImage* shown = XGetImage(display, window, 0, 0, static_cast<unsigned>(image.m_Width),
	                          static_cast<unsigned>(image.m_Height), AllPlanes, ZPixmap);
	if (shown == nullptr)
		return image.m_Pixels.size() + 1;
	size_t differences = 0;
	for (int y = 0; y < image.m_Height; ++y)
	{
		for (int x = 0; x < image.m_Width; ++x)
		{
			const unsigned long pixel = XGetPixel(shown, x, y);
			const uint32_t expected = image.Rgb(x, y);
			// Compares the three low bytes of the X pixel and of Rgb with a tolerance of 2. For
			// example, low bytes 0x30 and 0x33 differ by 3, so the pixel counts.
			for (int shift : {0, 8, 16})
			{
				const int a = static_cast<int>((pixel >> shift) & 0xFF);
				const int b = static_cast<int>((expected >> shift) & 0xFF);
				if (std::abs(a - b) > 2)
				{
					++differences;
					// A pixel counts once, however many channels differ.
					break;
				}
			}
		}
	}
	XDestroyImage(shown);
	return differences;
}

// Polls until the window shows the image; the differences left at the end.
size_t AwaitImage(Display* display, Window window, const SImage& image, std::chrono::steady_clock::time_point end)
{
	// Uses the caller's deadline, which in the live test is shared with FindWindow and both waits.
	size_t differences = DifferencesFrom(display, window, image);
	while (differences != 0 && std::chrono::steady_clock::now() < end)
	{
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
		differences = DifferencesFrom(display, window, image);
	}
	return differences;
}

void SendButton(Display* display, Window window, int type, int x, int y)
{
	XEvent event{};
	event.xbutton.type = type;
	event.xbutton.display = display;
	event.xbutton.window = window;
	event.xbutton.root = DefaultRootWindow(display);
	event.xbutton.x = x;
	event.xbutton.y = y;
	event.xbutton.button = Button1;
	// A release carries Button1Mask because the button is held until that event.
	event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
	event.xbutton.same_screen = True;
	XSendEvent(display, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
	XFlush(display);
}

TEST_F(EditorControls, LiveViewShowsTheSnapshotsPixelsBeforeAndAfterAClickThroughX11)
{
	// The view selector below the clip reset button: a click shows the next curves.
	const int clickX = 810, clickY = 240;
	// An offline run first records the reference snapshots for the unclicked and clicked view.
	const SHostRun still = Editor({"snapshot before.png", "click " + std::to_string(clickX) + " " +
	                                                         std::to_string(clickY),
	                               "snapshot after.png"});
	ASSERT_EQ(still.m_ExitCode, 0) << still.m_Errors;
	const SImage before = Image("before.png");
	const SImage after = Image("after.png");
	ASSERT_GT(before.m_Width, 0);
	// The click must change the picture; otherwise the live comparison after it would prove
	// nothing.
	ASSERT_NE(before.m_Pixels, after.m_Pixels);

	CVirtualDisplay server;
	// Without Xvfb the test is skipped, not failed.
	if (server.GetDisplay().empty())
		GTEST_SKIP() << "no X server: " << server.GetReason();
	Display* display = XOpenDisplay(server.GetDisplay().c_str());
	if (display == nullptr)
		GTEST_SKIP() << "no X server: the display " << server.GetDisplay() << " cannot be opened";

	// StartHost's result is used below as a process id for kill and WaitHost.
	const int host = HostTest::StartHost({"editor", "--live"}, m_Folder.GetPath(),
	                                     {"DISPLAY=" + server.GetDisplay(), "PELLIX_LIVE_X11=1"});
	ASSERT_GT(host, 0);
	const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
	const Window window = FindWindow(display, "Bandora", end);
	EXPECT_NE(window, 0u) << "the editor's window did not appear";
	if (window != 0)
	{
		// The live window must match the offline snapshot within the per-channel tolerance before
		// the click is sent.
		EXPECT_EQ(AwaitImage(display, window, before, end), 0u);
		SendButton(display, window, ButtonPress, clickX, clickY);
		SendButton(display, window, ButtonRelease, clickX, clickY);
		EXPECT_EQ(AwaitImage(display, window, after, end), 0u);
		// The window manager's close request ends the live view, and the host with it.
		XEvent close{};
		close.xclient.type = ClientMessage;
		close.xclient.window = window;
		close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
		close.xclient.format = 32;
		close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
		// A WM_DELETE_WINDOW client message, as a window manager sends for a close request.
		XSendEvent(display, window, False, NoEventMask, &close);
		XFlush(display);
	}
	else
		kill(host, SIGTERM);
	const SHostRun run = HostTest::WaitHost(host, m_Folder.GetPath());
	// A host ended by the close request must exit with 0. After SIGTERM, 128 + SIGTERM is
	// expected.
	EXPECT_EQ(run.m_ExitCode, window != 0 ? 0 : 128 + SIGTERM) << run.m_Errors;
	XCloseDisplay(display);
}

#else

// Keeps the same test name, so builds without X11 report it as skipped.
TEST_F(EditorControls, LiveViewShowsTheSnapshotsPixelsBeforeAndAfterAClickThroughX11)
{
	GTEST_SKIP() << "no X server: the tests were built without libx11 (Tools/install-deps.sh installs it)";
}

#endif

} // namespace
