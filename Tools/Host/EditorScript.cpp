/*
 * Turns the editor command's arguments and script files into a checked list of steps.
 * ParseEditorArguments walks the options in order. A --do value goes through ParseEditorStep, and
 * a --script file goes through ReadEditorScript, which cuts the file into lines, drops '#'
 * comments and parses each line with ParseEditorStep. Both append to the same options.m_Steps, so
 * the kMaxSteps cap counts steps from every source together. FindMenuItem separately resolves one
 * title of a menu step's path among a menu's items.
 */
#include "Tools/Host/EditorScript.h"

#include "Tools/Host/HostText.h"
#include "Tools/Host/OutputFiles.h"

#include "Pellix/System/ReadRegularFile.h"

#include "StandIn/AppKit/AppKit.h"
#include "StandIn/AppKit/Testing.h"

#include <cctype>
#include <charconv>
#include <cstring>

namespace Tools
{
namespace Host
{

namespace
{

// Every line of a full script at its longest, comments included, and then some: a larger file is no
// script of this host.
constexpr size_t kMaxScriptBytes = 48u << 20;

// Pairs a key name a step may write with the characters stored in m_Characters; ParseKey compares
// names exactly, so "return" is no match for "Return".
struct SNamedKey
{
	const char* m_Name;
	const char* m_Characters;
};

// Keys other than one printable character, as key events carry them.
const SNamedKey kNamedKeys[] = {
    {"Return", "\r"},           {"Enter", "\x03"},          {"Escape", "\x1b"},         {"Tab", "\t"},
    {"Space", " "},             {"Backspace", "\x7f"},      {"Delete", "\xef\x9c\xa8"}, {"Up", "\xef\x9c\x80"},
    {"Down", "\xef\x9c\x81"},   {"Left", "\xef\x9c\x82"},   {"Right", "\xef\x9c\x83"},  {"Home", "\xef\x9c\xa9"},
    {"End", "\xef\x9c\xab"},    {"PageUp", "\xef\x9c\xac"}, {"PageDown", "\xef\x9c\xad"}};

// Every step error names the whole step, quoted, then what was expected.
SHostStatus BadStep(const std::string& text, const std::string& expected)
{
	return SHostStatus::BadInput("bad step " + Quote(text) + ": " + expected);
}

// Blank-separated words.
std::vector<std::string> SplitWords(const std::string& text)
{
	// Only spaces and tabs part words and runs of them yield no empty word, so "  a  b " gives
	// {"a", "b"}; a '\r' stays inside a word, which is why TrimRight runs first.
	std::vector<std::string> words;
	size_t i = 0;
	while (i < text.size())
	{
		while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
			++i;
		const size_t start = i;
		while (i < text.size() && text[i] != ' ' && text[i] != '\t')
			++i;
		if (i > start)
			words.push_back(text.substr(start, i - start));
	}
	return words;
}

bool ParseInt(const std::string& text, int& value)
{
	const char* first = text.data();
	const char* last = first + text.size();
	// from_chars takes a leading '-' but no '+' or blanks, and overflow fails with
	// result_out_of_range.
	const auto parsed = std::from_chars(first, last, value);
	// The whole word must be the number, so "12px" fails.
	return !text.empty() && parsed.ec == std::errc() && parsed.ptr == last;
}

bool ParseInts(const std::vector<std::string>& words, size_t count, int* values)
{
	// Exactly the name plus `count` numbers: too many and too few both fail. On failure, values
	// may be partly written.
	if (words.size() != count + 1)
		return false;
	for (size_t i = 0; i < count; ++i)
	{
		if (!ParseInt(words[i + 1], values[i]))
			return false;
	}
	return true;
}

// The modifier prefixes of a key or a mouse step's name ("shift+ctrl+"), in any case, taken off
// `text`; false for a prefix that names no modifier. A lone "+" and a "+" at the start are no prefix
// (the plus key).
bool TakeModifiers(std::string& text, unsigned long& modifiers)
{
	modifiers = 0;
	for (;;)
	{
		const size_t plus = text.find('+');
		// Examples: "shift+ctrl+a" takes shift, then ctrl, then stops at "a". "ctrl++" takes ctrl,
		// then stops at the lone "+", which is the key. "+" alone or "+a" stops at once with no
		// modifiers.
		if (plus == std::string::npos || plus == 0 || text.size() == 1)
			return true;
		const std::string modifier = text.substr(0, plus);
		if (EqualsIgnoringCase(modifier, "shift"))
			modifiers |= NSShiftKeyMask;
		else if (EqualsIgnoringCase(modifier, "ctrl"))
			modifiers |= NSControlKeyMask;
		else if (EqualsIgnoringCase(modifier, "alt"))
			modifiers |= NSAlternateKeyMask;
		else if (EqualsIgnoringCase(modifier, "cmd"))
			modifiers |= NSCommandKeyMask;
		else
			return false;
		// The rest after the '+' is searched again, so the modifiers may come in any order and may
		// repeat.
		text = text.substr(plus + 1);
	}
}

// "shift+ctrl+a", "Cmd+é": the modifiers in any case, then the key's name.
bool ParseKey(const std::string& text, SEditorStep& step)
{
	std::string rest = text;
	if (!TakeModifiers(rest, step.m_Modifiers))
		return false;
	// A single printable character is tried before the names, so "+" or "a" is taken as written.
	if (IsOneCharacter(rest))
	{
		step.m_Characters = rest;
		return true;
	}
	for (const SNamedKey& key : kNamedKeys)
	{
		if (rest == key.m_Name)
		{
			step.m_Characters = key.m_Characters;
			return true;
		}
	}
	return false;
}

std::string TrimRight(const std::string& text)
{
	size_t end = text.size();
	while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r'))
		--end;
	return text.substr(0, end);
}

} // namespace

SHostStatus ParseEditorStep(const std::string& text, SEditorStep& step)
{
	// Resets the step so that no field from a previous parse survives an early return.
	step = SEditorStep{};
	// The limit applies to the raw text, before trailing blanks are trimmed.
	if (text.size() > SEditorOptions::kMaxLineBytes)
		return SHostStatus::BadInput("a step is longer than " + std::to_string(SEditorOptions::kMaxLineBytes) +
		                             " bytes: " + Quote(text));
	if (text.find('\0') != std::string::npos)
		return BadStep(text, "it holds a NUL character");
	// Drops trailing blanks and a '\r', so a script saved with CRLF line ends parses the same.
	step.m_Text = TrimRight(text);
	const std::vector<std::string> words = SplitWords(step.m_Text);
	if (words.empty())
		return BadStep(text, "it is empty");
	// The rest of the line after the name and the blanks that follow it: paths and captions may hold
	// blanks, but none starts with the ones that part it from the name.
	const size_t nameEnd = step.m_Text.find(words[0]) + words[0].size();
	const size_t argumentStart = step.m_Text.find_first_not_of(" \t", nameEnd);
	const std::string argument =
	    argumentStart != std::string::npos ? step.m_Text.substr(argumentStart) : std::string();
	// The mouse steps take the key step's modifier prefixes: "shift+drag", "alt+click".
	std::string name = words[0];
	unsigned long modifiers = 0;
	// Modifiers are allowed only on mouse steps; the key step takes them in its argument, so
	// "shift+key a" is rejected here.
	if (!TakeModifiers(name, modifiers) || (modifiers != 0 && name != "click" && name != "rclick" &&
	                                        name != "drag" && name != "wheel"))
		return BadStep(text, "unknown step " + Quote(words[0]) +
		                         " (modifiers go before click, rclick, drag and wheel, and after key)");
	step.m_Modifiers = modifiers;
	// The modifier text as the user spelled it ("Shift+" from "Shift+drag"), so usage messages
	// echo it.
	const std::string prefix = words[0].substr(0, words[0].size() - name.size());
	// Zeroed so that steps without coordinates store 0 in m_X1 and m_Y1 below.
	int values[4] = {0, 0, 0, 0};
	if (name == "click" || name == "rclick")
	{
		if (!ParseInts(words, 2, values))
			return BadStep(text, "expected " + prefix + name + " X Y");
		step.m_Kind = name == "click" ? SEditorStep::kClick : SEditorStep::kRightClick;
	}
	else if (name == "drag")
	{
		if (!ParseInts(words, 4, values))
			return BadStep(text, "expected " + prefix + "drag X1 Y1 X2 Y2");
		step.m_Kind = SEditorStep::kDrag;
	}
	else if (name == "wheel")
	{
		// N must be nonzero and within ±kMaxWheelLines. Example: "wheel 10 20 -3" stores the point
		// (10, 20) and m_Amount -3.
		if (!ParseInts(words, 3, values) || values[2] == 0 || values[2] > SEditorOptions::kMaxWheelLines ||
		    values[2] < -SEditorOptions::kMaxWheelLines)
			return BadStep(text, "expected " + prefix + "wheel X Y N with N from -" +
			                         std::to_string(SEditorOptions::kMaxWheelLines) + " to " +
			                         std::to_string(SEditorOptions::kMaxWheelLines) + ", not 0");
		step.m_Kind = SEditorStep::kWheel;
		step.m_Amount = values[2];
	}
	else if (name == "key")
	{
		if (words.size() != 2 || !ParseKey(words[1], step))
			return BadStep(text, "expected key [shift+|ctrl+|alt+|cmd+]NAME with NAME one printable character or "
			                     "Return, Enter, Escape, Tab, Space, Backspace, Delete, Up, Down, Left, Right, "
			                     "Home, End, PageUp or PageDown");
		step.m_Kind = SEditorStep::kKey;
	}
	else if (name == "wait")
	{
		if (!ParseInts(words, 1, values) || values[0] < 0 || values[0] > SEditorOptions::kMaxWaitMilliseconds)
			return BadStep(text, "expected wait MS with MS from 0 to " +
			                         std::to_string(SEditorOptions::kMaxWaitMilliseconds));
		step.m_Kind = SEditorStep::kWait;
		step.m_Amount = values[0];
	}
	else if (name == "menu" || name == "file" || name == "button" || name == "tab" || name == "snapshot" ||
	         name == "state")
	{
		// The argument is the rest of the line, so "button Save As" keeps "Save As" whole.
		if (argument.empty())
			return BadStep(text, "expected " + name + (name == "menu" ? " PATH" : name == "file" ? " PATH or file cancel"
			                                          : name == "snapshot" ? " PNG"
			                                          : name == "state"    ? " FILE"
			                                                               : " CAPTION"));
		step.m_Argument = argument;
		if (name == "menu")
			step.m_Kind = SEditorStep::kMenu;
		else if (name == "file")
		{
			step.m_Kind = SEditorStep::kFile;
			// "file cancel" also keeps "cancel" in m_Argument.
			step.m_Cancel = argument == "cancel";
		}
		else if (name == "button")
			step.m_Kind = SEditorStep::kButton;
		else if (name == "tab")
			step.m_Kind = SEditorStep::kTab;
		else if (name == "snapshot")
			step.m_Kind = SEditorStep::kSnapshot;
		else
			step.m_Kind = SEditorStep::kState;
	}
	else if (name == "hover")
	{
		if (!ParseInts(words, 2, values))
			return BadStep(text, "expected hover X Y");
		step.m_Kind = SEditorStep::kHover;
	}
	else if (name == "controls")
	{
		if (words.size() != 2 || words[1] != "?")
			return BadStep(text, "expected controls ?");
		step.m_Kind = SEditorStep::kControls;
	}
	else if (name == "close" || name == "open")
	{
		if (words.size() != 1)
			return BadStep(text, name + " takes nothing");
		step.m_Kind = name == "close" ? SEditorStep::kClose : SEditorStep::kOpen;
	}
	else
		return BadStep(text, "unknown step " + Quote(name));
	// The first point is copied for every kind; only drag fills the second, so wheel's third
	// number lives only in m_Amount.
	step.m_X1 = values[0];
	step.m_Y1 = values[1];
	if (step.m_Kind == SEditorStep::kDrag)
	{
		step.m_X2 = values[2];
		step.m_Y2 = values[3];
	}
	return SHostStatus::Ok();
}

SHostStatus ReadEditorScript(const std::string& path, std::vector<SEditorStep>& steps)
{
	std::vector<char> bytes;
	// The file is read with a size bound, and a read failure is returned as it is.
	const SHostStatus read = ReadUserFile(path, kMaxScriptBytes, "script", bytes);
	if (!read.IsOk())
		return read;
	// Editors on some systems start a UTF-8 file with a byte order mark: it is no part of the first step.
	size_t start = bytes.size() >= 3 && bytes[0] == '\xEF' && bytes[1] == '\xBB' && bytes[2] == '\xBF' ? 3 : 0;
	size_t lineNumber = 0;
	// Steps parsed from earlier lines stay appended to `steps` when a later line fails.
	while (start < bytes.size())
	{
		size_t end = start;
		// Ends at the newline or at the end of the bytes, so a last line without a newline is
		// still read.
		while (end < bytes.size() && bytes[end] != '\n')
			++end;
		// The limit is the step's: a comment after it, or on a line of its own, may be of any length.
		size_t stepEnd = start;
		// A '#' anywhere starts a comment, so no step can hold one, not even in a caption.
		while (stepEnd < end && bytes[stepEnd] != '#')
			++stepEnd;
		++lineNumber;
		const std::string where = Quote(path) + " line " + std::to_string(lineNumber);
		if (stepEnd - start > SEditorOptions::kMaxLineBytes)
			return SHostStatus::BadInput(where + ": its step is longer than " +
			                             std::to_string(SEditorOptions::kMaxLineBytes) + " bytes");
		const std::string line(bytes.data() + start, stepEnd - start);
		// Steps past the newline; after a last line without one, start passes bytes.size() and the
		// loop ends.
		start = end + 1;
		// Blank and comment-only lines add no step but still advance lineNumber, so messages give
		// the line as it appears in the file.
		if (SplitWords(TrimRight(line)).empty())
			continue;
		// Counts steps already in the vector, including those from --do options and earlier
		// scripts.
		if (steps.size() >= SEditorOptions::kMaxSteps)
			return SHostStatus::BadInput("more than " + std::to_string(SEditorOptions::kMaxSteps) + " steps");
		SEditorStep step;
		const SHostStatus status = ParseEditorStep(line, step);
		if (!status.IsOk())
			return SHostStatus::BadInput(where + ": " + status.m_Message);
		steps.push_back(step);
	}
	return SHostStatus::Ok();
}

int FindMenuItem(const std::vector<StandIn::AppKit::Testing::Menus::SItem>& items, const std::string& title,
                 bool& ambiguous)
{
	// An exact match anywhere wins over matches in another case before it.
	int inAnotherCase = -1;
	size_t matchesInAnotherCase = 0;
	for (size_t i = 0; i < items.size(); ++i)
	{
		// Separators are skipped even when their titles match.
		if (items[i].m_Separator)
			continue;
		if (items[i].m_Title == title)
		{
			ambiguous = false;
			return static_cast<int>(i);
		}
		if (EqualsIgnoringCase(items[i].m_Title, title) && matchesInAnotherCase++ == 0)
			inAnotherCase = static_cast<int>(i);
	}
	// Example: items "OPEN" and "Open" with title "open" give two matches in another case, so the
	// result is -1 with ambiguous set. With no match at all, the result is -1 and ambiguous is
	// false.
	ambiguous = matchesInAnotherCase > 1;
	return ambiguous ? -1 : inAnotherCase;
}

SHostStatus ParseEditorArguments(const std::vector<std::string>& arguments, SEditorOptions& options)
{
	// Starts from the defaults, so options from an earlier call never leak into this one.
	options = SEditorOptions{};
	for (size_t i = 0; i < arguments.size(); ++i)
	{
		const std::string& argument = arguments[i];
		if (argument == "--live")
		{
			options.m_Live = true;
			continue;
		}
		if (argument != "--state-in" && argument != "--preset" && argument != "--set" &&
		    argument != "--input" && argument != "--do" && argument != "--script" &&
		    argument != "--snapshot" && argument != "--state-out")
			return SHostStatus::BadInput("unknown option " + Quote(argument) +
			                             " (bandora-host editor --help)");
		// Every option but --live takes the next argument as its value, even one that starts with
		// "--".
		if (i + 1 >= arguments.size())
			return SHostStatus::BadInput(argument + " needs a value");
		const std::string& value = arguments[++i];
		if (argument == "--set")
		{
			SParameterSetting setting;
			if (!ParseParameterSetting(value, setting))
				return SHostStatus::BadInput(
				    "bad --set " + Quote(value) +
				    ": expected NAME=VALUE with a number or a switch's label as VALUE");
			options.m_Settings.push_back(setting);
		}
		else if (argument == "--do")
		{
			// The same cap as in ReadEditorScript, on the shared step list.
			if (options.m_Steps.size() >= SEditorOptions::kMaxSteps)
				return SHostStatus::BadInput("more than " + std::to_string(SEditorOptions::kMaxSteps) + " steps");
			SEditorStep step;
			const SHostStatus status = ParseEditorStep(value, step);
			if (!status.IsOk())
				return status;
			options.m_Steps.push_back(step);
		}
		else if (argument == "--script")
		{
			if (value.empty())
				return SHostStatus::BadInput("--script needs a file");
			const SHostStatus status = ReadEditorScript(value, options.m_Steps);
			if (!status.IsOk())
				return status;
			// The script path is recorded only after all of its steps parsed.
			options.m_Scripts.push_back(value);
		}
		else
		{
			std::string& target = argument == "--state-in"   ? options.m_StateIn
			                      : argument == "--preset"   ? options.m_Preset
			                      : argument == "--input"    ? options.m_Input
			                      : argument == "--snapshot" ? options.m_Snapshot
			                                                 : options.m_StateOut;
			// A non-empty target marks a repeated option, which holds because an empty value is
			// rejected below. --preset keeps its own flag as well. Example: "--state-out a
			// --state-out b" is given twice.
			const bool given = argument == "--preset" ? options.m_HasPreset : !target.empty();
			if (given)
				return SHostStatus::BadInput(argument + " is given twice");
			if (value.empty())
				return SHostStatus::BadInput(argument + " needs a name");
			target = value;
			if (argument == "--preset")
				options.m_HasPreset = true;
		}
	}
	return SHostStatus::Ok();
}

} // namespace Host
} // namespace Tools
