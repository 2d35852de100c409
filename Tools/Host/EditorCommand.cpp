// "bandora-host editor": the plug-in's editor in a window of the windowing stand-in, driven by steps.
// The stand-in is one library in the process, shared with the plug-in: the view made here is the view
// the editor sees, and the modal sessions, menus, file panels and alerts it runs are answered here from
// the steps, or end with their defaults. The main thread is the GUI thread; GUI time is the stand-in's
// manual clock, moved only by the audio the steps render.

#include "Tools/Host/CEditorFiles.h"
#include "Tools/Host/CPluginHost.h"
#include "Tools/Host/CWaveFile.h"
#include "Tools/Host/HostCommands.h"
#include "Tools/Host/HostText.h"
#include "Tools/Host/OutputFiles.h"

#include "Pellix/Audio/Plugin/IPluginGUI.h"
#include "Pellix/System/CFilePath.h"
#include "Pellix/System/CPendingFile.h"
#include "Pellix/System/ReadRegularFile.h"

#include "StandIn/AppKit/AppKit.h"
#include "StandIn/AppKit/NSControls.h"
#include "StandIn/AppKit/Testing.h"
#include "StandIn/CoreFoundation/CFString.h"
#include "StandIn/Foundation/AutoreleasePool.h"
#include "StandIn/Foundation/Testing.h"
#include "StandIn/ObjC/ObjCMessage.h"
#if BANDORA_HOST_LIVE
#include "StandIn/AppKit/X11/X11Presenter.h"
#endif

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace Tools
{
namespace Host
{

namespace
{

namespace Testing = StandIn::AppKit::Testing;
using Pellix::Audio::Plugin::IPluginGUI;

constexpr uint32_t kBlockFrames = 512;
constexpr double kDefaultSampleRate = 48000.0;
// The audio that follows Open and every input step.
constexpr int kSettleMilliseconds = 200;
// The looped input is the file's start, at most this many frames (87 s at 48 kHz).
constexpr int64_t kMaxLoopFrames = int64_t{1} << 22;
// Mouse-dragged events between the press and the release of a drag.
constexpr int kDragMoves = 8;
// Snapshots of the largest windows fit well below this.
constexpr size_t kMaxSnapshotBytes = 64u << 20;
// An opener that has not ended by then is not waited for.
constexpr int kOpenerWaitMilliseconds = 5000;
// All the audio of one run, the opening and every step's together: one hour.
constexpr int64_t kMaxRenderedMilliseconds = int64_t{3600} * 1000;
// Rounds of running the queue and passing through the plug-in's message loop: what one side posts
// to the other comes back within them.
constexpr int kSettleRounds = 3;
const char* const kOpenLogVariable = "BANDORA_HOST_OPEN_LOG";

SEL Sel(const char* name)
{
	return sel_registerName(name);
}

std::string Text(id string)
{
	const char* text = string != nullptr ? msg<const char*>(string, Sel("UTF8String")) : nullptr;
	return text != nullptr ? text : "";
}

// An alert's or an opener's text on one line.
std::string OneLine(const std::string& text)
{
	std::string line;
	for (char c : text)
	{
		if (c == '\n')
			line += "\\n";
		else if (c != '\r')
			line += c;
	}
	return line;
}

// An alert's text on one line, a line repeated in a row given once with its count: "... (70 times)".
std::string AlertText(const std::string& text)
{
	std::vector<std::string> lines;
	for (size_t start = 0;;)
	{
		const size_t end = text.find('\n', start);
		lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
		if (end == std::string::npos)
			break;
		start = end + 1;
	}
	std::string collapsed;
	for (size_t i = 0; i < lines.size();)
	{
		size_t times = 1;
		while (i + times < lines.size() && lines[i + times] == lines[i])
			++times;
		collapsed += (i == 0 ? "" : "\n") + lines[i] + (times > 1 ? " (" + std::to_string(times) + " times)" : "");
		i += times;
	}
	return OneLine(collapsed);
}

void Print(const std::string& line)
{
	PrintToStandardOutput(line + "\n");
}

std::vector<id> Subviews(id view)
{
	std::vector<id> views;
	id list = msg<id>(view, Sel("subviews"));
	const NSUInteger count = list != nullptr ? msg<NSUInteger>(list, Sel("count")) : 0;
	for (NSUInteger i = 0; i < count; ++i)
		views.push_back(msg<id>(list, Sel("objectAtIndex:"), i));
	return views;
}

bool IsKindOf(id object, const char* className)
{
	Class cls = objc_getClass(className);
	return cls != nullptr && msg<BOOL>(object, Sel("isKindOfClass:"), cls) != NO;
}

// The views below view that are of the class and not hidden, depth first.
void FindViews(id view, const char* className, std::vector<id>& found)
{
	for (id child : Subviews(view))
	{
		if (msg<BOOL>(child, Sel("isHidden")) != NO)
			continue;
		if (IsKindOf(child, className))
			found.push_back(child);
		FindViews(child, className, found);
	}
}

// The centre of a rectangle of view, in its window's base coordinates.
NSPoint CentreInWindow(id view, const NSRect& rect)
{
	const NSRect inWindow = msg<NSRect>(view, Sel("convertRect:toView:"), rect, static_cast<id>(nullptr));
	return NSMakePoint(inWindow.origin.x + inWindow.size.width / 2.0, inWindow.origin.y + inWindow.size.height / 2.0);
}

// The recorder that stands first on PATH as "xdg-open": it appends its argument, NUL-terminated, to
// the log the host reads. Nothing is ever launched.
const char* const kOpenRecorder = "#!/bin/sh\n"
                                  "# Records what the editor asked to open; nothing is launched.\n"
                                  "printf '%s\\000' \"$*\" >> \"$" "BANDORA_HOST_OPEN_LOG" "\"\n";

// A folder of the host's own for the recorder, its log and the snapshots on their way; removed at the
// end.
class CWorkFolder
{
public:
	CWorkFolder() = default;
	CWorkFolder(const CWorkFolder&) = delete;
	CWorkFolder& operator=(const CWorkFolder&) = delete;
	~CWorkFolder()
	{
		if (m_Path.empty())
			return;
		for (const char* name : {"xdg-open", "open.log", "snapshot.png"})
			unlink((m_Path + "/" + name).c_str());
		rmdir(m_Path.c_str());
	}

	SHostStatus Create()
	{
		const char* base = std::getenv("TMPDIR");
		std::string pattern = std::string(base != nullptr && base[0] == '/' ? base : "/tmp") + "/bandora-host-XXXXXX";
		std::vector<char> buffer(pattern.begin(), pattern.end());
		buffer.push_back('\0');
		if (mkdtemp(buffer.data()) == nullptr)
			return SHostStatus::Failure("cannot make a temporary folder in " + Quote(pattern));
		m_Path = buffer.data();
		const std::string recorder = m_Path + "/xdg-open";
		{
			std::ofstream file(recorder, std::ios::binary);
			file << kOpenRecorder;
			if (!file)
				return SHostStatus::Failure("cannot write " + Quote(recorder));
		}
		if (chmod(recorder.c_str(), 0700) != 0)
			return SHostStatus::Failure("cannot make " + Quote(recorder) + " executable");
		// Openers started from any thread of this process inherit both.
		const char* path = std::getenv("PATH");
		const std::string searched = m_Path + (path != nullptr && path[0] != '\0' ? std::string(":") + path : "");
		if (setenv("PATH", searched.c_str(), 1) != 0 || setenv(kOpenLogVariable, GetLog().c_str(), 1) != 0)
			return SHostStatus::Failure("cannot set the environment for the openers");
		return SHostStatus::Ok();
	}

	const std::string& GetPath() const { return m_Path; }
	std::string GetLog() const { return m_Path + "/open.log"; }

private:
	std::string m_Path;
};

// Whether a thread of this process has a child that has not been reaped.
bool HasChildren()
{
	DIR* tasks = opendir("/proc/self/task");
	if (tasks == nullptr)
		return false;
	bool found = false;
	while (const dirent* entry = readdir(tasks))
	{
		if (entry->d_name[0] == '.')
			continue;
		std::ifstream children(std::string("/proc/self/task/") + entry->d_name + "/children");
		std::string content;
		if (children && std::getline(children, content) && content.find_first_not_of(' ') != std::string::npos)
		{
			found = true;
			break;
		}
	}
	closedir(tasks);
	return found;
}

// A rectangle of view in its window's pixels from the top-left corner, cut to what shows of the view:
// "X Y W H".
std::string PixelRect(id view, const NSRect& rect)
{
	const NSRect shown = NSIntersectionRect(rect, msg<NSRect>(view, Sel("visibleRect")));
	const NSRect inWindow = msg<NSRect>(view, Sel("convertRect:toView:"), shown, static_cast<id>(nullptr));
	id window = msg<id>(view, Sel("window"));
	const double height = msg<NSRect>(msg<id>(window, Sel("contentView")), Sel("frame")).size.height;
	const long left = std::lround(inWindow.origin.x);
	const long top = std::lround(height - inWindow.origin.y - inWindow.size.height);
	return std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(std::lround(inWindow.size.width)) +
	       " " + std::to_string(std::lround(inWindow.size.height));
}

std::string ControlLine(const std::string& kind, const std::string& rect, const std::string& state, bool enabled,
                        const std::string& caption)
{
	std::string line = kind + " " + rect + " " + state + (enabled ? "" : " (disabled)");
	if (!caption.empty())
		line += " " + OneLine(caption);
	return line;
}

std::string ButtonState(NSInteger state)
{
	return state == NSOnState ? "on" : state == NSOffState ? "off" : "mixed";
}

// One line per control that shows, in the order they are drawn: "KIND X Y W H STATE CAPTION".
void DescribeControls(id view, std::vector<std::string>& lines)
{
	for (id child : Subviews(view))
	{
		if (msg<BOOL>(child, Sel("isHidden")) != NO || NSIsEmptyRect(msg<NSRect>(child, Sel("visibleRect"))))
			continue;
		const NSRect bounds = msg<NSRect>(child, Sel("bounds"));
		if (IsKindOf(child, "NSPopUpButton"))
			lines.push_back(ControlLine("popup", PixelRect(child, bounds), "-",
			                            msg<BOOL>(child, Sel("isEnabled")) != NO,
			                            Text(msg<id>(child, Sel("titleOfSelectedItem")))));
		else if (IsKindOf(child, "NSButton"))
		{
			const NSUInteger type = msg<NSUInteger>(child, Sel("buttonType"));
			const bool box = type == NSSwitchButton || type == NSRadioButton;
			const bool twoState = box || type == NSPushOnPushOffButton || type == NSToggleButton;
			lines.push_back(ControlLine(type == NSSwitchButton ? "checkbox" : type == NSRadioButton ? "radio" : "button",
			                            PixelRect(child, bounds),
			                            twoState ? ButtonState(msg<NSInteger>(child, Sel("state"))) : "-",
			                            msg<BOOL>(child, Sel("isEnabled")) != NO, Text(msg<id>(child, Sel("title")))));
		}
		else if (IsKindOf(child, "NSTabView"))
		{
			id selected = msg<id>(child, Sel("selectedTabViewItem"));
			const NSInteger count = msg<NSInteger>(child, Sel("numberOfTabViewItems"));
			for (NSInteger i = 0; i < count; ++i)
			{
				id item = msg<id>(child, Sel("tabViewItemAtIndex:"), i);
				lines.push_back(ControlLine("tab", PixelRect(child, Testing::Tabs::LabelRect(child, i)),
				                            item == selected ? "on" : "off", true, Text(msg<id>(item, Sel("label")))));
			}
		}
		else if (IsKindOf(child, "NSTextField"))
			lines.push_back(ControlLine("textfield", PixelRect(child, bounds), "-",
			                            msg<BOOL>(child, Sel("isEnabled")) != NO,
			                            Text(msg<id>(child, Sel("stringValue")))));
		else if (IsKindOf(child, "NSScrollView"))
			lines.push_back(ControlLine("view", PixelRect(child, bounds), "-", true, ""));
		DescribeControls(child, lines);
	}
}

std::vector<std::string> DescribeControls(id window)
{
	std::vector<std::string> lines;
	DescribeControls(msg<id>(window, Sel("contentView")), lines);
	return lines;
}

// The file a save panel's answer names: a name without a dot gets the panel's first allowed type, as
// the platform's save panel adds it ("x" in "Save Preset As" is "x.preset").
std::string SavedFileName(const Testing::Panels::SRecord& record, const std::string& path)
{
	const size_t slash = path.rfind('/');
	const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
	if (name.find('.') != std::string::npos || !record.m_HasAllowedTypes || record.m_AllowedTypes.empty())
		return path;
	return path + "." + record.m_AllowedTypes.front();
}

class CEditorRun;

// Tells the run that the editor changed its size.
class CSizeListener : public Pellix::Core::ICommand
{
public:
	explicit CSizeListener(bool& changed) : m_Changed(changed) {}
	void Execute() override { m_Changed = true; }

private:
	bool& m_Changed;
};

class CEditorRun
{
public:
	CEditorRun(CPluginHost& host, const SEditorOptions& options, const CEditorFiles& files, CWorkFolder& work,
	           double sampleRate, std::vector<float> left, std::vector<float> right,
	           const std::string& pluginPath)
	    : m_Host(host), m_Options(options), m_Files(files), m_Work(work), m_SampleRate(sampleRate),
	      m_Left(std::move(left)), m_Right(std::move(right)), m_SizeListener(m_SizeChanged),
	      m_PluginPath(pluginPath)
	{
	}
	CEditorRun(const CEditorRun&) = delete;
	CEditorRun& operator=(const CEditorRun&) = delete;
	~CEditorRun() { TearDown(); }

	SHostStatus Run();

private:
	SHostStatus OpenEditor();
	// Failure, naming the file that is missing or damaged, when the opened editor holds no skin.
	SHostStatus CheckSkinShown();
	void CloseEditor();
	void TearDown();
	// Runs the steps from the queue while status is fine and, inside a session, until it ends.
	void RunSteps(bool inSession);
	SHostStatus RunStep(const SEditorStep& step, bool inSession);
	SHostStatus Inject(const SEditorStep& step);
	SHostStatus Wait(int milliseconds);
	SHostStatus PressButton(const SEditorStep& step);
	SHostStatus PickTab(const SEditorStep& step);
	SHostStatus ListControls();
	SHostStatus WriteSnapshot(const std::string& path);
	SHostStatus WriteState(const std::string& path);
	SHostStatus WriteFile(const std::string& path, const std::string& bytes);
	// Runs the queue and passes through the plug-in's message loop until both sides are quiet, then
	// prints what happened meanwhile.
	void Settle();
	void FollowSize();
	void PrintEvents();
	void PrintOpened();
	void OnMenu(const Testing::Menus::SRecord& record);
	void OnPanel(const Testing::Panels::SRecord& record);
	void OnWindowSession(id window);
	id FrontWindow() const;
	bool ToWindowPoint(id window, int x, int y, NSPoint& point, const SEditorStep& step);
	void Fail(const SHostStatus& status)
	{
		if (m_Status.IsOk())
			m_Status = status;
	}
	const SEditorStep* Peek() const { return m_Next < m_Options.m_Steps.size() ? &m_Options.m_Steps[m_Next] : nullptr; }

	CPluginHost& m_Host;
	const SEditorOptions& m_Options;
	const CEditorFiles& m_Files;
	CWorkFolder& m_Work;
	double m_SampleRate;
	std::vector<float> m_Left;
	std::vector<float> m_Right;
	size_t m_LoopPosition = 0;
	bool m_SizeChanged = false;
	CSizeListener m_SizeListener;
	IPluginGUI* m_Editor = nullptr;
	id m_Window = nullptr;
	bool m_Open = false;
	size_t m_Next = 0;
	SHostStatus m_Status;
	uint64_t m_AlertsRead = 0;
	uint64_t m_WindowSessionsRead = 0;
	size_t m_OpenLogRead = 0;
	std::string m_PluginPath;
};

id CEditorRun::FrontWindow() const
{
	id modal = msg<id>(NSApp, Sel("modalWindow"));
	if (modal != nullptr)
		return modal;
	// A window the editor opened over its own and gave the keyboard (the fine-edit box) is in front
	// while it is open.
	id key = msg<id>(NSApp, Sel("keyWindow"));
	if (key != nullptr && key != m_Window && msg<BOOL>(key, Sel("isVisible")) != NO)
		return key;
	return m_Window;
}

bool CEditorRun::ToWindowPoint(id window, int x, int y, NSPoint& point, const SEditorStep& step)
{
	const NSRect frame = msg<NSRect>(msg<id>(window, Sel("contentView")), Sel("frame"));
	const int width = static_cast<int>(frame.size.width);
	const int height = static_cast<int>(frame.size.height);
	if (x < 0 || y < 0 || x >= width || y >= height)
	{
		Fail(SHostStatus::BadInput("step " + Quote(step.m_Text) + ": the point " + std::to_string(x) + " " +
		                           std::to_string(y) + " is outside the window of " + std::to_string(width) + " x " +
		                           std::to_string(height) + " pixels"));
		return false;
	}
	// The pixel's centre; the window's base coordinates grow upwards.
	point = NSMakePoint(x + 0.5, height - y - 0.5);
	return true;
}

SHostStatus CEditorRun::Run()
{
	NSApplicationLoad();
	StandIn::Foundation::Testing::Clock::UseManual(1000.0, false);
	Testing::Menus::OnSession([this](const Testing::Menus::SRecord& record) { OnMenu(record); });
	Testing::Panels::OnSession([this](const Testing::Panels::SRecord& record) { OnPanel(record); });
	Testing::Modal::OnSession([this](id window) { OnWindowSession(window); });

	void* editor = nullptr;
	SHostStatus status = m_Host.GetEditorObject(editor);
	if (!status.IsOk())
		return status;
	if (editor == nullptr)
		return SHostStatus::Failure("the plug-in has no editor");
	m_Editor = static_cast<IPluginGUI*>(editor);
	m_Window = msg<id>(msg<id>(objc_getClass("NSWindow"), Sel("alloc")), Sel("initWithContentRect:styleMask:backing:defer:"),
	                   NSMakeRect(100, 100, 400, 300), NSUInteger{NSTitledWindowMask | NSClosableWindowMask},
	                   NSUInteger{NSBackingStoreBuffered}, NO);
	msg<void>(m_Window, Sel("setReleasedWhenClosed:"), NO);
	id title = CFStringCreateWithCString("Bandora");
	msg<void>(m_Window, Sel("setTitle:"), title);
	CFRelease(title);
	msg<void>(m_Window, Sel("makeKeyAndOrderFront:"), static_cast<id>(nullptr));

	{
		StandIn::Foundation::CAutoreleasePoolScope pool;
		status = OpenEditor();
		PrintEvents();
	}
	if (!status.IsOk())
		return status;
	RunSteps(false);
	if (!m_Status.IsOk())
		return m_Status;
	if (!m_Options.m_Snapshot.empty())
	{
		if (!m_Open)
			return SHostStatus::BadInput("--snapshot " + Quote(m_Options.m_Snapshot) +
			                             ": the editor is closed after the last step");
		status = WriteSnapshot(m_Options.m_Snapshot);
		if (!status.IsOk())
			return status;
	}
	if (!m_Options.m_StateOut.empty())
	{
		status = WriteState(m_Options.m_StateOut);
		if (!status.IsOk())
			return status;
	}
#if BANDORA_HOST_LIVE
	if (m_Options.m_Live)
	{
		// People watch in real time: the system's clock drives the timers until the window closes.
		StandIn::Foundation::Testing::Clock::UseSystem();
		StandIn::AppKit::X11::RunLive(1.0e9);
	}
#endif
	return m_Status;
}

SHostStatus CEditorRun::OpenEditor()
{
	id view = msg<id>(m_Window, Sel("contentView"));
	m_Editor->GetSizeChangedEvent().AddListener(&m_SizeListener);
	m_Open = true;
	if (!m_Editor->Open(view))
	{
		m_Open = false;
		m_Editor->GetSizeChangedEvent().RemoveListener(&m_SizeListener);
		return SHostStatus::Failure("the editor cannot open");
	}
	m_Editor->SetVisible(true);
	// An editor whose every skin failed still opens, empty, after its alerts: that is no editor a
	// user can work with.
	const SHostStatus shown = CheckSkinShown();
	if (!shown.IsOk())
		return shown;
	m_SizeChanged = true;
	FollowSize();
	if (!m_Status.IsOk())
		return m_Status;
	return Wait(kSettleMilliseconds);
}

SHostStatus CEditorRun::CheckSkinShown()
{
	id view = static_cast<id>(m_Editor->GetNativeView());
	if (view != nullptr && !Subviews(view).empty())
		return SHostStatus::Ok();
	const std::string cannot = "the editor cannot open: it shows no skin";
	// The plug-in's data folder, beside its library: "<folder>/<name> data", the folder named as the
	// plug-in names it (its real absolute path).
	const size_t slash = m_PluginPath.rfind('/');
	Pellix::Core::CCharString resolved(slash == std::string::npos ? "." : m_PluginPath.substr(0, slash).c_str());
	Pellix::System::ResolvePath(resolved);
	const std::string folder = resolved.GetString();
	std::string name = slash == std::string::npos ? m_PluginPath : m_PluginPath.substr(slash + 1);
	if (name.rfind('.') != std::string::npos && name.rfind('.') > 0)
		name.erase(name.rfind('.'));
	const std::string data = folder + "/" + name + " data";
	struct stat info;
	if (stat(data.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
		return SHostStatus::Failure(cannot + ": the plug-in's data folder " + Quote(data) + " is missing");
	// A model file the skin needs, as the plug-in reported it when it opened.
	std::vector<std::string> messages;
	m_Host.GetMessages(messages);
	for (const std::string& message : messages)
	{
		if (message.find("model file \"") != std::string::npos)
			return SHostStatus::Failure(cannot + ": " + EscapeLine(message.substr(0, message.find(';'))));
	}
	const std::string skin = data + "/Skins/default.xml";
	const bool missing = Pellix::System::CheckRegularFile(skin.c_str()) == Pellix::System::kFileReadMissing;
	return SHostStatus::Failure(cannot + ": the factory default skin " + Quote(skin) +
	                            (missing ? " is missing" : " is damaged"));
}

void CEditorRun::CloseEditor()
{
	if (!m_Open)
		return;
	m_Editor->Close();
	m_Editor->GetSizeChangedEvent().RemoveListener(&m_SizeListener);
	m_Open = false;
}

void CEditorRun::TearDown()
{
	StandIn::Foundation::CAutoreleasePoolScope pool;
	CloseEditor();
	Testing::Menus::OnSession(nullptr);
	Testing::Panels::OnSession(nullptr);
	Testing::Modal::OnSession(nullptr);
	if (m_Window != nullptr)
	{
		msg<void>(m_Window, Sel("orderOut:"), static_cast<id>(nullptr));
		CFRelease(m_Window);
		m_Window = nullptr;
	}
	Testing::RunUntilIdle();
	StandIn::Foundation::Testing::Clock::UseSystem();
}

void CEditorRun::FollowSize()
{
	if (!m_SizeChanged || !m_Open)
		return;
	m_SizeChanged = false;
	const Pellix::Core::C2DPoint size = m_Editor->GetSize();
	if (size.x <= 0 || size.y <= 0)
		return;
	msg<void>(m_Window, Sel("setContentSize:"), NSSize{static_cast<double>(size.x), static_cast<double>(size.y)});
	m_Editor->SetBounds(0, 0, size.x, size.y);
}

void CEditorRun::RunSteps(bool inSession)
{
	while (m_Status.IsOk() && m_Next < m_Options.m_Steps.size())
	{
		if (inSession && Testing::Modal::IsEnding())
			return;
		const SEditorStep& step = m_Options.m_Steps[m_Next++];
		// What the step's events and sessions autoreleased goes with the step, as an event loop drains
		// a pool per event.
		StandIn::Foundation::CAutoreleasePoolScope pool;
		const SHostStatus status = RunStep(step, inSession);
		if (!status.IsOk())
			Fail(status);
		PrintEvents();
	}
}

SHostStatus CEditorRun::RunStep(const SEditorStep& step, bool inSession)
{
	switch (step.m_Kind)
	{
	case SEditorStep::kMenu:
		// An answer taken by no session: nothing is coming that it could answer.
		return SHostStatus::BadInput("step " + Quote(step.m_Text) + ": no pop-up menu opened for it");
	case SEditorStep::kFile:
		return SHostStatus::BadInput("step " + Quote(step.m_Text) + ": no file dialog opened for it");
	case SEditorStep::kButton:
		return PressButton(step);
	case SEditorStep::kTab:
		return PickTab(step);
	case SEditorStep::kWait:
		return Wait(step.m_Amount);
	case SEditorStep::kSnapshot:
		// A closed editor shows nothing to take a picture of.
		if (!m_Open && FrontWindow() == m_Window)
			return SHostStatus::BadInput("step " + Quote(step.m_Text) + ": the editor is closed");
		return WriteSnapshot(step.m_Argument);
	case SEditorStep::kState:
		return WriteState(step.m_Argument);
	case SEditorStep::kControls:
		return ListControls();
	case SEditorStep::kClose:
	case SEditorStep::kOpen:
		if (inSession)
			return SHostStatus::BadInput("step " + Quote(step.m_Text) + ": a modal window is open");
		if (step.m_Kind == SEditorStep::kClose)
		{
			if (!m_Open)
				return SHostStatus::BadInput("step " + Quote(step.m_Text) + ": the editor is closed already");
			CloseEditor();
			Settle();
			return SHostStatus::Ok();
		}
		if (m_Open)
			return SHostStatus::BadInput("step " + Quote(step.m_Text) + ": the editor is open already");
		return OpenEditor();
	default:
		break;
	}
	const SHostStatus status = Inject(step);
	if (!status.IsOk() || !m_Status.IsOk())
		return status;
	return Wait(kSettleMilliseconds);
}

SHostStatus CEditorRun::Inject(const SEditorStep& step)
{
	if (!m_Open && FrontWindow() == m_Window)
		return SHostStatus::BadInput("step " + Quote(step.m_Text) + ": the editor is closed");
	id window = FrontWindow();
	NSPoint first{};
	if (step.m_Kind != SEditorStep::kKey && !ToWindowPoint(window, step.m_X1, step.m_Y1, first, step))
		return m_Status;
	NSPoint last{};
	if (step.m_Kind == SEditorStep::kDrag && !ToWindowPoint(window, step.m_X2, step.m_Y2, last, step))
		return m_Status;
	const NSUInteger flags = step.m_Kind != SEditorStep::kKey ? step.m_Modifiers : 0;
	// Modifier keys go down before the mouse acts and up after it, each with the flags-changed event a
	// keyboard gives; every mouse event between carries them.
	if (flags != 0)
		Testing::InjectFlags(flags);
	switch (step.m_Kind)
	{
	case SEditorStep::kClick:
		Testing::InjectMouse(window, NSLeftMouseDown, first, flags);
		Testing::InjectMouse(window, NSLeftMouseUp, first, flags);
		break;
	case SEditorStep::kRightClick:
		Testing::InjectMouse(window, NSRightMouseDown, first, flags);
		Testing::InjectMouse(window, NSRightMouseUp, first, flags);
		break;
	case SEditorStep::kDrag:
	{
		Testing::InjectMouse(window, NSLeftMouseDown, first, flags);
		for (int i = 1; i <= kDragMoves && m_Status.IsOk(); ++i)
		{
			const double t = static_cast<double>(i) / kDragMoves;
			Testing::InjectMouse(window, NSLeftMouseDragged,
			                     NSMakePoint(first.x + (last.x - first.x) * t, first.y + (last.y - first.y) * t),
			                     flags);
		}
		Testing::InjectMouse(window, NSLeftMouseUp, last, flags);
		break;
	}
	case SEditorStep::kHover:
		Testing::InjectMouse(window, NSMouseMoved, first);
		break;
	case SEditorStep::kWheel:
		// The pointer is where the wheel turns, as a user's is.
		Testing::InjectMouse(window, NSMouseMoved, first, flags);
		Testing::InjectScroll(window, first, static_cast<double>(step.m_Amount), flags);
		break;
	case SEditorStep::kKey:
	{
		std::string characters = step.m_Characters;
		if ((step.m_Modifiers & NSShiftKeyMask) != 0 && characters.size() == 1)
			characters[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(characters[0])));
		Testing::InjectKey(characters.c_str(), step.m_Characters.c_str(), step.m_Modifiers, true);
		Testing::InjectKey(characters.c_str(), step.m_Characters.c_str(), step.m_Modifiers, false);
		break;
	}
	default:
		break;
	}
	if (flags != 0)
		Testing::InjectFlags(0);
	Testing::RunUntilIdle();
	return SHostStatus::Ok();
}

SHostStatus CEditorRun::Wait(int milliseconds)
{
	const int64_t total = std::llround(static_cast<double>(milliseconds) * m_SampleRate / 1000.0);
	std::vector<float> input(2 * kBlockFrames, 0.0f);
	std::vector<float> output(2 * kBlockFrames, 0.0f);
	const float* const inputs[2] = {input.data(), input.data() + kBlockFrames};
	float* const outputs[2] = {output.data(), output.data() + kBlockFrames};
	for (int64_t done = 0; done < total && m_Status.IsOk();)
	{
		const uint32_t frames = static_cast<uint32_t>(std::min<int64_t>(kBlockFrames, total - done));
		for (uint32_t n = 0; n < frames; ++n)
		{
			if (m_Left.empty())
				break;
			input[n] = m_Left[m_LoopPosition];
			input[kBlockFrames + n] = m_Right[m_LoopPosition];
			m_LoopPosition = (m_LoopPosition + 1) % m_Left.size();
		}
		const SHostStatus status = m_Host.Render(inputs, outputs, frames);
		if (!status.IsOk())
			return status;
		Testing::Clock::Advance(static_cast<double>(frames) / m_SampleRate);
		done += frames;
	}
	Settle();
	return SHostStatus::Ok();
}

void CEditorRun::Settle()
{
	for (int round = 0; round < kSettleRounds; ++round)
	{
		StandIn::Foundation::CAutoreleasePoolScope pool;
		Testing::RunUntilIdle();
		FollowSize();
		// A save runs on the plug-in's message loop while this thread waits: what the loop was asked
		// to do before has been done and posted back by then.
		std::string document;
		m_Host.SaveState(document);
	}
	Testing::RunUntilIdle();
	FollowSize();
}

SHostStatus CEditorRun::PressButton(const SEditorStep& step)
{
	id window = msg<id>(NSApp, Sel("modalWindow"));
	if (window == nullptr)
		return SHostStatus::BadInput("step " + Quote(step.m_Text) + ": no modal window is open");
	std::vector<id> buttons;
	FindViews(msg<id>(window, Sel("contentView")), "NSButton", buttons);
	for (id button : buttons)
	{
		if (Text(msg<id>(button, Sel("title"))) != step.m_Argument)
			continue;
		const NSRect bounds = msg<NSRect>(button, Sel("bounds"));
		const NSPoint centre = CentreInWindow(button, bounds);
		Testing::InjectMouse(window, NSLeftMouseDown, centre);
		Testing::InjectMouse(window, NSLeftMouseUp, centre);
		Testing::RunUntilIdle();
		return SHostStatus::Ok();
	}
	return SHostStatus::BadInput("step " + Quote(step.m_Text) + ": the modal window " +
	                             Quote(Text(msg<id>(window, Sel("title")))) + " has no button " +
	                             Quote(step.m_Argument));
}

SHostStatus CEditorRun::PickTab(const SEditorStep& step)
{
	id window = msg<id>(NSApp, Sel("modalWindow"));
	if (window == nullptr)
		return SHostStatus::BadInput("step " + Quote(step.m_Text) + ": no modal window is open");
	std::vector<id> tabViews;
	FindViews(msg<id>(window, Sel("contentView")), "NSTabView", tabViews);
	for (id tabView : tabViews)
	{
		const NSInteger count = msg<NSInteger>(tabView, Sel("numberOfTabViewItems"));
		for (NSInteger i = 0; i < count; ++i)
		{
			id item = msg<id>(tabView, Sel("tabViewItemAtIndex:"), i);
			if (Text(msg<id>(item, Sel("label"))) != step.m_Argument)
				continue;
			const NSPoint centre = CentreInWindow(tabView, Testing::Tabs::LabelRect(tabView, i));
			Testing::InjectMouse(window, NSLeftMouseDown, centre);
			Testing::InjectMouse(window, NSLeftMouseUp, centre);
			Testing::RunUntilIdle();
			return SHostStatus::Ok();
		}
	}
	return SHostStatus::BadInput("step " + Quote(step.m_Text) + ": the modal window " +
	                             Quote(Text(msg<id>(window, Sel("title")))) + " has no tab " + Quote(step.m_Argument));
}

SHostStatus CEditorRun::ListControls()
{
	id window = FrontWindow();
	if (!m_Open && window == m_Window)
		return SHostStatus::BadInput("step \"controls ?\": the editor is closed");
	for (const std::string& line : DescribeControls(window))
		Print("control: " + line);
	return SHostStatus::Ok();
}

SHostStatus CEditorRun::WriteFile(const std::string& path, const std::string& bytes)
{
	Pellix::System::CPendingFile file;
	SHostStatus status = PendingFileStatus(file.Create(path.c_str()), file, path);
	if (status.IsOk())
		status = PendingFileStatus(file.Write(bytes.data(), bytes.size()), file, path);
	if (status.IsOk())
		status = PendingFileStatus(file.Commit(), file, path);
	return status;
}

SHostStatus CEditorRun::WriteSnapshot(const std::string& path)
{
	const std::string shot = m_Work.GetPath() + "/snapshot.png";
	unlink(shot.c_str());
	if (!Testing::Snapshot(FrontWindow(), shot.c_str()))
		return SHostStatus::Failure("cannot take a snapshot of the window");
	std::vector<char> bytes;
	const Pellix::System::EFileReadResult read = Pellix::System::ReadRegularFile(shot.c_str(), kMaxSnapshotBytes, bytes);
	unlink(shot.c_str());
	if (read != Pellix::System::kFileReadOK)
		return SHostStatus::Failure("cannot read the snapshot back");
	return WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

SHostStatus CEditorRun::WriteState(const std::string& path)
{
	std::string document;
	const SHostStatus status = m_Host.SaveState(document);
	if (!status.IsOk())
		return status;
	return WriteFile(path, document);
}

void CEditorRun::PrintEvents()
{
	// Only what came since the last look: the logs keep the newest records of a run of any length.
	uint64_t missed = 0;
	const std::vector<Testing::Alerts::SRecord> alerts = Testing::Alerts::LogSince(m_AlertsRead, missed);
	if (missed > 0)
		Print("alert: " + std::to_string(missed) + " more alerts came, not kept by the stand-in");
	for (const Testing::Alerts::SRecord& alert : alerts)
		Print("alert: " + OneLine(alert.m_Message) + ": " + AlertText(alert.m_Informative));
	const std::vector<Testing::Modal::SRecord> sessions = Testing::Modal::LogSince(m_WindowSessionsRead, missed);
	if (missed > 0)
		Print("modal: " + std::to_string(missed) + " more windows came, not kept by the stand-in");
	for (const Testing::Modal::SRecord& session : sessions)
	{
		if (session.m_ByDefault)
			Print("modal: window " + Quote(session.m_Title) + " dismissed");
	}
	PrintOpened();
}

void CEditorRun::PrintOpened()
{
	// An opener runs beside this thread; what it recorded is complete once it has ended.
	for (int i = 0; i < kOpenerWaitMilliseconds && HasChildren(); ++i)
		usleep(1000);
	std::ifstream log(m_Work.GetLog(), std::ios::binary);
	if (!log)
		return;
	log.seekg(static_cast<std::streamoff>(m_OpenLogRead));
	std::string entry;
	while (std::getline(log, entry, '\0'))
	{
		if (log.eof())
			break;
		m_OpenLogRead += entry.size() + 1;
		Print("open: " + OneLine(entry));
	}
}

void CEditorRun::OnMenu(const Testing::Menus::SRecord& record)
{
	// What happened before the menu comes first; the menu's own record follows this call.
	PrintEvents();
	const SEditorStep* step = Peek();
	if (!m_Status.IsOk() || step == nullptr || step->m_Kind != SEditorStep::kMenu)
	{
		Print("modal: menu dismissed");
		return;
	}
	++m_Next;
	if (step->m_Argument == "?")
	{
		struct SLister
		{
			static void List(const std::vector<Testing::Menus::SItem>& items, const std::string& indent)
			{
				for (const Testing::Menus::SItem& item : items)
				{
					if (item.m_Separator)
					{
						Print("menu: " + indent + "---");
						continue;
					}
					Print("menu: " + indent + (item.m_Checked ? "[x] " : "") + OneLine(item.m_Title) +
					      (item.m_Enabled ? "" : " (disabled)"));
					List(item.m_Submenu, indent + "  ");
				}
			}
		};
		SLister::List(record.m_Items, "");
		Testing::Menus::DismissNext();
		return;
	}
	std::vector<int> path;
	const std::vector<Testing::Menus::SItem>* items = &record.m_Items;
	std::string rest = step->m_Argument;
	for (;;)
	{
		const size_t slash = rest.find('/');
		const std::string title = rest.substr(0, slash);
		bool ambiguous = false;
		const int found = FindMenuItem(*items, title, ambiguous);
		const bool last = slash == std::string::npos;
		if (found < 0 || !(*items)[found].m_Enabled || (!last && !(*items)[found].m_HasSubmenu) ||
		    (last && (*items)[found].m_HasSubmenu))
		{
			Fail(SHostStatus::BadInput("step " + Quote(step->m_Text) + ": the menu has no item " +
			                           Quote(title) +
			                           (ambiguous ? " in this case, and several in other cases"
			                            : found >= 0 && !(*items)[found].m_Enabled ? " that is enabled"
			                                                                       : "")));
			Testing::Menus::DismissNext();
			return;
		}
		path.push_back(found);
		if (last)
			break;
		items = &(*items)[found].m_Submenu;
		rest = rest.substr(slash + 1);
	}
	Testing::Menus::ChooseNext(path);
}

void CEditorRun::OnPanel(const Testing::Panels::SRecord& record)
{
	PrintEvents();
	const SEditorStep* step = Peek();
	if (!m_Status.IsOk() || step == nullptr || step->m_Kind != SEditorStep::kFile)
	{
		Print("modal: " + record.m_Kind + " panel dismissed");
		return;
	}
	++m_Next;
	if (record.m_Kind == "save" && !step->m_Cancel)
	{
		// The editor writes what a save dialog is given. Which dialog a step answers is known only now:
		// its file is checked here, by the rules of every other output, and a bad one is not given. The
		// save dialog saves a preset, which may replace the state read, as a state may.
		const SHostStatus allowed = m_Files.CheckLateOutput({"the step " + Quote(step->m_Text),
		                                                     SavedFileName(record, step->m_Argument), true,
		                                                     "step " + Quote(step->m_Text) + ": "});
		if (!allowed.IsOk())
		{
			Fail(allowed);
			Testing::Panels::AnswerNext(false);
			return;
		}
	}
	Testing::Panels::AnswerNext(!step->m_Cancel, step->m_Cancel ? std::string() : step->m_Argument);
}

void CEditorRun::OnWindowSession(id)
{
	PrintEvents();
	RunSteps(true);
}

// Milliseconds as seconds with the decimals they need: "3600.2", never rounded down to the limit.
std::string FormatSeconds(int64_t milliseconds)
{
	std::string text = std::to_string(milliseconds / 1000);
	int64_t rest = milliseconds % 1000;
	if (rest == 0)
		return text;
	std::string decimals = std::to_string(1000 + rest).substr(1);
	decimals.erase(decimals.find_last_not_of('0') + 1);
	return text + "." + decimals;
}

// The audio a run renders, all steps together: however they are written, one run stays within a
// bounded time.
SHostStatus CheckRenderedAudio(const SEditorOptions& options)
{
	int64_t milliseconds = kSettleMilliseconds;
	for (const SEditorStep& step : options.m_Steps)
	{
		if (step.m_Kind == SEditorStep::kWait)
			milliseconds += step.m_Amount;
		else if (step.IsInput() || step.m_Kind == SEditorStep::kOpen)
			milliseconds += kSettleMilliseconds;
	}
	if (milliseconds > kMaxRenderedMilliseconds)
		return SHostStatus::BadInput("the steps render " + FormatSeconds(milliseconds) + " s of audio (the opening's " +
		                             FormatSeconds(kSettleMilliseconds) + " s counted); one run renders at most " +
		                             FormatSeconds(kMaxRenderedMilliseconds) + " s");
	return SHostStatus::Ok();
}

} // namespace

SHostStatus RunEditor(const std::string& pluginPath, const SEditorOptions& options)
{
	// Every file is checked before anything runs: no output may be the state read, the input, a script
	// or another output.
	const CEditorFiles files(options);
	const SHostStatus named = files.CheckOutputs();
	if (!named.IsOk())
		return named;

	const SHostStatus audio = CheckRenderedAudio(options);
	if (!audio.IsOk())
		return audio;

	std::string stateIn;
	if (!options.m_StateIn.empty())
	{
		const SHostStatus status = ReadSavedState(options.m_StateIn, stateIn);
		if (!status.IsOk())
			return status;
	}
	double sampleRate = kDefaultSampleRate;
	std::vector<float> left;
	std::vector<float> right;
	if (!options.m_Input.empty())
	{
		CWaveReader reader;
		SHostStatus status = reader.Open(options.m_Input);
		if (!status.IsOk())
			return status;
		sampleRate = reader.GetSampleRate();
		const int64_t frames = std::min<int64_t>(reader.GetFrames(), kMaxLoopFrames);
		left.resize(static_cast<size_t>(frames));
		right.resize(static_cast<size_t>(frames));
		size_t done = 0;
		while (done < left.size())
		{
			uint32_t got = 0;
			const uint32_t wanted = static_cast<uint32_t>(std::min<size_t>(65536, left.size() - done));
			status = reader.ReadStereo(left.data() + done, right.data() + done, wanted, got);
			if (!status.IsOk())
				return status;
			if (got == 0)
				break;
			done += got;
		}
		left.resize(done);
		right.resize(done);
	}
	// Every output is checked before the first step, so that a run refused for one has written none
	// and has not rendered the steps' audio first. Each is written when its step comes, and checked
	// again then.
	for (const SEditorFile& output : files.GetOutputs())
	{
		const SHostStatus writable = CEditorFiles::CheckWritable(output);
		if (!writable.IsOk())
			return writable;
	}
	if (options.m_Live)
	{
#if BANDORA_HOST_LIVE
		NSApplicationLoad();
		if (!StandIn::AppKit::X11::IsLive())
		{
			const char* live = std::getenv("PELLIX_LIVE_X11");
			if (live == nullptr || std::string(live) != "1")
				return SHostStatus::BadInput("--live needs PELLIX_LIVE_X11=1 and an X display");
			const char* display = std::getenv("DISPLAY");
			if (display == nullptr || display[0] == '\0')
				return SHostStatus::Failure("--live cannot open an X display: DISPLAY is not set");
			const char* problem = StandIn::AppKit::X11::GetLiveProblem();
			return SHostStatus::Failure("--live cannot use the X display " + Quote(display) + ": " +
			                            (problem != nullptr ? problem : "the X display cannot be opened"));
		}
#else
		return SHostStatus::BadInput("--live needs a host built with the X11 live view (libx11-dev)");
#endif
	}

	CPluginHost host;
	SHostStatus status = host.Load(pluginPath);
	if (!status.IsOk())
		return status;
	PrintPluginWarnings(host);
	std::vector<std::pair<uint32_t, float>> settings;
	status = ResolveParameterSettings(host, options.m_Settings, settings);
	if (!status.IsOk())
		return status;
	status = host.Configure(sampleRate, kBlockFrames);
	if (status.IsOk() && !options.m_StateIn.empty())
		status = host.RestoreState(stateIn);
	if (status.IsOk() && options.m_HasPreset)
		status = host.ApplyFactoryPreset(options.m_Preset);
	for (size_t i = 0; status.IsOk() && i < settings.size(); ++i)
		status = host.SetParameter(settings[i].first, settings[i].second);
	if (status.IsOk())
		status = host.Initialize();
	if (!status.IsOk())
		return status;

	CWorkFolder work;
	status = work.Create();
	if (!status.IsOk())
		return status;
	CEditorRun run(host, options, files, work, sampleRate, std::move(left), std::move(right), pluginPath);
	return run.Run();
}

} // namespace Host
} // namespace Tools
