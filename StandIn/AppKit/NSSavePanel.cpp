// The file panels: a save panel and, derived from it, an open panel. A run never waits for a person: it
// records what the panel was set up with and answers what a test scripted (Testing.h), cancelling by
// default. The chosen path is the scripted one exactly: the panel adds no extension. They are not
// windows here: nothing is shown.
#include "StandIn/AppKit/ControlsState.h"
#include "StandIn/AppKit/Testing.h"

#include "StandIn/CoreFoundation/CFArray.h"
#include "StandIn/CoreFoundation/CFString.h"

#include <deque>
#include <functional>

namespace StandIn
{
namespace AppKit
{

namespace
{
// Per-panel record at s_Offset. Dealloc releases its three objects and frees the record.
struct CPanelState
{
	// Retained, or nil.
	id m_Title = nullptr;
	// A private array holding only the string entries of the last value set, or nil when that
	// value was not an array.
	id m_AllowedFileTypes = nullptr;
	// Rewritten by every run: the scripted path after OK and nil after cancel, so a cancelled run
	// clears an earlier choice.
	id m_Filename = nullptr;
	bool m_TreatsFilePackagesAsDirectories = false;
};

// One scripted outcome queued by Testing::Panels::AnswerNext; m_Path is used only when m_Ok is
// true.
struct SAnswer
{
	bool m_Ok;
	std::string m_Path;
};

// Shared by all panels. Answers are consumed first in, first out across save and open runs alike,
// and every run appends one record to m_Log.
struct SPanels
{
	std::deque<SAnswer> m_Answers;
	std::vector<Testing::Panels::SRecord> m_Log;
	std::function<void(const Testing::Panels::SRecord&)> m_Hook;
};

SPanels& Panels()
{
	static SPanels s_Panels;
	return s_Panels;
}

size_t s_Offset = 0;

CPanelState& Panel(id panel)
{
	return RecordOf<CPanelState>(panel, s_Offset);
}

// The strings of an array of strings; false for anything that is not an array.
bool Strings(id array, std::vector<std::string>& strings)
{
	strings.clear();
	CFArrayHandle list = CFAsArray(array);
	if (list == nullptr)
		return false;
	for (long i = 0; i < CFArrayGetCount(list); ++i)
	{
		id value = static_cast<id>(const_cast<void*>(CFArrayGetValueAtIndex(list, i)));
		// Entries that are not strings are skipped without failing, so an array of @"a" and @1
		// yields {"a"} and true.
		if (CFAsString(value) != nullptr)
			strings.push_back(StringText(value));
	}
	return true;
}

// Shared by both run methods. The hook sees the record before an answer is taken, so a hook that
// queues an answer decides the current run.
NSInteger Run(id self, const char* kind, id directory, id file, id types, bool withTypes)
{
	CPanelState& state = Panel(self);
	Testing::Panels::SRecord record{kind, StringText(state.m_Title), StringText(directory), StringText(file),
	                                false, {}, false, {}, state.m_TreatsFilePackagesAsDirectories,
	                                false, std::string(), false};
	// False for every save run and for an open run whose types argument is not an array; an empty
	// array still counts as having types.
	record.m_HasTypes = withTypes && Strings(types, record.m_Types);
	record.m_HasAllowedTypes = Strings(state.m_AllowedFileTypes, record.m_AllowedTypes);
	SPanels& panels = Panels();
	// A copy: the hook may replace itself.
	if (const std::function<void(const Testing::Panels::SRecord&)> hook = panels.m_Hook)
		hook(record);
	// With an empty queue the run cancels and the record is marked as a default answer.
	SAnswer answer{false, std::string()};
	if (panels.m_Answers.empty())
		record.m_ByDefault = true;
	else
	{
		answer = panels.m_Answers.front();
		panels.m_Answers.pop_front();
	}
	record.m_Ok = answer.m_Ok;
	record.m_Path = answer.m_Ok ? answer.m_Path : std::string();
	panels.m_Log.push_back(record);
	id filename = answer.m_Ok ? CFStringCreateWithCString(answer.m_Path.c_str()) : nullptr;
	CFRelease(state.m_Filename);
	state.m_Filename = filename;
	return answer.m_Ok ? NSOKButton : NSCancelButton;
}

void Dealloc(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	if (CPanelState* state = static_cast<CPanelState*>(ReadPointer(self, s_Offset)))
	{
		CFRelease(state->m_Title);
		CFRelease(state->m_AllowedFileTypes);
		CFRelease(state->m_Filename);
	}
	DeleteRecord<CPanelState>(self, s_Offset);
	// The object is disposed here directly; no superclass dealloc is sent.
	object_dispose(self);
}

id Title(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return Panel(self).m_Title;
}

void SetTitle(id self, SEL cmd, id title)
{
	CheckGUIThread(cmd);
	// Anything that is not a string clears the title.
	ReplaceRetained(Panel(self).m_Title, CFAsString(title) != nullptr ? title : nullptr);
}

BOOL TreatsFilePackagesAsDirectories(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return Panel(self).m_TreatsFilePackagesAsDirectories ? YES : NO;
}

void SetTreatsFilePackagesAsDirectories(id self, SEL cmd, BOOL treats)
{
	CheckGUIThread(cmd);
	Panel(self).m_TreatsFilePackagesAsDirectories = treats != NO;
}

id AllowedFileTypes(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return Panel(self).m_AllowedFileTypes;
}

// A copy: the caller's array may change afterwards.
void SetAllowedFileTypes(id self, SEL cmd, id types)
{
	CheckGUIThread(cmd);
	// Stays nil when types is not an array, which clears the allowed types.
	id copy = nullptr;
	std::vector<std::string> strings;
	if (Strings(types, strings))
	{
		CFArrayHandle array = CFArrayCreateMutable(0, CoreFoundation::ECFArrayValues::Retained);
		for (const std::string& text : strings)
		{
			id string = CFStringCreateWithCString(text.c_str());
			CFArrayAppendValue(array, string);
			CFRelease(string);
		}
		copy = array;
	}
	CFRelease(Panel(self).m_AllowedFileTypes);
	Panel(self).m_AllowedFileTypes = copy;
}

id Filename(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return Panel(self).m_Filename;
}

NSInteger RunSave(id self, SEL cmd, id directory, id file)
{
	CheckGUIThread(cmd);
	return Run(self, "save", directory, file, nullptr, false);
}

NSInteger RunOpen(id self, SEL cmd, id directory, id file, id types)
{
	CheckGUIThread(cmd);
	return Run(self, "open", directory, file, types, true);
}
} // namespace

// Drops queued answers, the log and the hook together; existing panels keep their own state.
void ResetPanels()
{
	Panels() = SPanels();
}

// The open panel gets only its run method here and inherits the rest from the save panel class,
// sharing s_Offset with it.
void InstallPanelClasses(const SControlClasses& classes)
{
	s_Offset = GetStateOffset(classes.m_SavePanel, "_panelState");
	const Class save = classes.m_SavePanel;
	AddMethod(save, "dealloc", reinterpret_cast<IMP>(&Dealloc), "v@:");
	AddMethod(save, "title", reinterpret_cast<IMP>(&Title), "@@:");
	AddMethod(save, "setTitle:", reinterpret_cast<IMP>(&SetTitle), "v@:@");
	AddMethod(save, "treatsFilePackagesAsDirectories", reinterpret_cast<IMP>(&TreatsFilePackagesAsDirectories),
	          "c@:");
	AddMethod(save, "setTreatsFilePackagesAsDirectories:",
	          reinterpret_cast<IMP>(&SetTreatsFilePackagesAsDirectories), "v@:c");
	AddMethod(save, "allowedFileTypes", reinterpret_cast<IMP>(&AllowedFileTypes), "@@:");
	AddMethod(save, "setAllowedFileTypes:", reinterpret_cast<IMP>(&SetAllowedFileTypes), "v@:@");
	AddMethod(save, "filename", reinterpret_cast<IMP>(&Filename), "@@:");
	AddMethod(save, "runModalForDirectory:file:", reinterpret_cast<IMP>(&RunSave), "q@:@@");
	AddMethod(classes.m_OpenPanel, "runModalForDirectory:file:types:", reinterpret_cast<IMP>(&RunOpen),
	          "q@:@@@");
}

namespace Testing
{
namespace Panels
{

std::vector<SRecord> Log()
{
	// A selector made from the function's name gives CheckGUIThread the SEL it takes for methods.
	CheckGUIThread(sel_registerName("Panels::Log"));
	// The caller gets a copy; later runs do not change it.
	return AppKit::Panels().m_Log;
}

void AnswerNext(bool ok, const std::string& path)
{
	CheckGUIThread(sel_registerName("Panels::AnswerNext"));
	AppKit::Panels().m_Answers.push_back(SAnswer{ok, path});
}

void OnSession(std::function<void(const SRecord&)> hook)
{
	CheckGUIThread(sel_registerName("Panels::OnSession"));
	// Replaces any earlier hook. An empty function turns hooks off, since Run tests the function
	// before calling it.
	AppKit::Panels().m_Hook = std::move(hook);
}

} // namespace Panels
} // namespace Testing

} // namespace AppKit
} // namespace StandIn
