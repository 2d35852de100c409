// The steps that "bandora-host editor" runs on the plug-in's editor: read from --do options and script
// files, checked whole before the editor opens. Scripts come from users: every line, count, number and
// name is bounded here, and an unknown step is bad input.
#pragma once

#include "Tools/Host/CommandLine.h"
#include "Tools/Host/SHostStatus.h"

#include <cstdint>
#include <string>
#include <vector>

namespace StandIn
{
namespace AppKit
{
namespace Testing
{
namespace Menus
{
struct SItem;
} // namespace Menus
} // namespace Testing
} // namespace AppKit
} // namespace StandIn

namespace Tools
{
namespace Host
{

struct SEditorStep
{
	enum EKind
	{
		kClick,
		kRightClick,
		kDrag,
		kWheel,
		kKey,
		kMenu,
		kFile,
		kButton,
		kTab,
		kWait,
		kSnapshot,
		kState,
		kClose,
		kOpen,
		kHover,
		kControls
	};

	EKind m_Kind = kClick;
	// The step as written, for messages.
	std::string m_Text;
	// Points in the front window's pixels, from its top-left corner.
	int m_X1 = 0;
	int m_Y1 = 0;
	int m_X2 = 0;
	int m_Y2 = 0;
	// Wheel lines, or milliseconds to wait.
	int m_Amount = 0;
	// The key's characters as a key event carries them; the modifier flags of a key or mouse step.
	std::string m_Characters;
	unsigned long m_Modifiers = 0;
	// A menu path ("Factory Presets/Vocal Presence", "?"), a file, a caption, or an output path.
	std::string m_Argument;
	// "file cancel".
	bool m_Cancel = false;

	// The steps that answer a modal session when it opens instead of acting on their own.
	bool AnswersSession() const { return m_Kind == kMenu || m_Kind == kFile || m_Kind == kButton || m_Kind == kTab; }
	// The steps after which the audio and the clock run on ("wait 200").
	bool IsInput() const
	{
		return m_Kind == kClick || m_Kind == kRightClick || m_Kind == kDrag || m_Kind == kWheel || m_Kind == kKey ||
		       m_Kind == kHover;
	}
};

struct SEditorOptions
{
	static constexpr size_t kMaxSteps = 10000;
	static constexpr size_t kMaxLineBytes = 4096;
	static constexpr int kMaxWaitMilliseconds = 60000;
	static constexpr int kMaxWheelLines = 1000;

	std::string m_StateIn;
	bool m_HasPreset = false;
	std::string m_Preset;
	std::vector<SParameterSetting> m_Settings;
	std::string m_Input;
	// The --script files the steps were read from, which the run may not write over.
	std::vector<std::string> m_Scripts;
	std::vector<SEditorStep> m_Steps;
	std::string m_Snapshot;
	std::string m_StateOut;
	bool m_Live = false;
};

// One step's text (no line end). Bad syntax, an unknown step, a wait over the limit or a text over
// kMaxLineBytes is bad input.
SHostStatus ParseEditorStep(const std::string& text, SEditorStep& step);

// The lines of a script file appended to steps: one step a line, '#' starts a comment, blank lines are
// skipped. At most kMaxSteps steps in all and kMaxLineBytes a step; a comment may be longer.
SHostStatus ReadEditorScript(const std::string& path, std::vector<SEditorStep>& steps);

// The index among a menu's items (separators never) of the item that one title of a menu step's path
// names: the item of exactly that title, else the one item whose title differs from it in case only
// ("factory presets" for "Factory Presets"). -1 when there is none, and also when several differ in
// case only, with `ambiguous` set: none of them is the one meant more than another.
int FindMenuItem(const std::vector<StandIn::AppKit::Testing::Menus::SItem>& items, const std::string& title,
                 bool& ambiguous);

// The arguments after "editor". Any mistake is bad input.
SHostStatus ParseEditorArguments(const std::vector<std::string>& arguments, SEditorOptions& options);

} // namespace Host
} // namespace Tools
