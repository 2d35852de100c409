/*
 * Turns the render command's arguments into SRenderOptions, checks decimal numbers, and holds the
 * usage texts. ParseRenderArguments walks the arguments once. Anything not starting with "--" is
 * collected as a file, and each known option takes the next argument as its value. --set and
 * --ramp values are split by SplitAssignment, --block is read with from_chars, and the three
 * single-valued name options refuse a repeat. ParseDecimalNumber and ParseFloatValue read numbers
 * in the C locale. GetUsage joins every command's text, while GetCommandUsage picks one.
 */
#include "Tools/Host/CommandLine.h"

#include "Tools/Host/HostText.h"

#include "Pellix/Core/StringFunctions.h"

#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace Tools
{
namespace Host
{

namespace
{

// The text without the blanks around it: " Gain 1 (M) " is the name "Gain 1 (M)".
std::string TrimBlanks(const std::string& text)
{
	// Blanks are only spaces and tabs. For "  a b " first is 2 and the last non-blank is 4, so the
	// length is 4 + 1 - 2 = 3 and the result is "a b". An empty or all-blank text gives the empty
	// string.
	const size_t first = text.find_first_not_of(" \t");
	if (first == std::string::npos)
		return std::string();
	return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

// Splits "NAME=VALUE" at the last '=' (names never end in one, values never hold one), without the
// blanks around either part; false when either is empty.
bool SplitAssignment(const std::string& text, std::string& name, std::string& value)
{
	// Only the last '=' splits the text, so "a=b=c" gives the name "a=b" and the value "c".
	const size_t equals = text.rfind('=');
	if (equals == std::string::npos)
		return false;
	name = TrimBlanks(text.substr(0, equals));
	value = TrimBlanks(text.substr(equals + 1));
	// Both parts are assigned before this test, so on a false return they may hold the pieces of a
	// text such as "=3" or "Gain=".
	return !name.empty() && !value.empty();
}

SHostStatus BadValue(const std::string& option, const std::string& text, const char* expected)
{
	// Gives a message such as: bad --block "0": expected a block size from 1 to N.
	return SHostStatus::BadInput("bad " + option + " " + Quote(text) + ": expected " + expected);
}

} // namespace

bool ParseParameterSetting(const std::string& text, SParameterSetting& setting)
{
	// On failure the setting's fields may already be overwritten, so callers use the setting only
	// when this returns true.
	return SplitAssignment(text, setting.m_Name, setting.m_Value);
}

bool ParseDecimalNumber(const std::string& text, double& value)
{
	// strtod itself would skip leading blanks and accept "nan", "inf" and hexadecimal numbers
	// ("0x3e8"): only decimal numbers are values here, as in saved states.
	if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string::npos || text[0] == 'e' ||
	    text[0] == 'E')
		return false;
	char* end = nullptr;
	// The C locale keeps '.' as the decimal point whatever locale the process runs in.
	value = strtod_l(text.c_str(), &end, Pellix::Core::GetCLocale());
	// The whole text must be consumed: for "1-2" strtod stops at the '-' and the result is false.
	// An overflowing "1e999" is consumed whole and returns true with an infinite value, which
	// ParseFloatValue refuses.
	return end == text.c_str() + text.size();
}

bool ParseFloatValue(const std::string& text, float& value)
{
	double parsed = 0.0;
	// "1e39" is a finite double but exceeds FLT_MAX, so it is refused here rather than turning
	// into an infinite float by the cast.
	if (!ParseDecimalNumber(text, parsed) || !std::isfinite(parsed) || std::fabs(parsed) > FLT_MAX)
		return false;
	value = static_cast<float>(parsed);
	return true;
}

SHostStatus ParseRenderArguments(const std::vector<std::string>& arguments, SRenderOptions& options)
{
	// Resetting first keeps nothing from an earlier parse into the same options, such as a second
	// ramp list or a set preset flag.
	options = SRenderOptions{};
	std::vector<std::string> files;
	bool hasBlock = false;
	for (size_t i = 0; i < arguments.size(); ++i)
	{
		const std::string& argument = arguments[i];
		// A lone "-" or "-x" counts as a file. A bare "--" passes this test and is then refused as
		// an unknown option.
		if (argument.size() < 2 || argument.compare(0, 2, "--") != 0)
		{
			files.push_back(argument);
			continue;
		}
		if (argument != "--set" && argument != "--ramp" && argument != "--preset" &&
		    argument != "--state-in" && argument != "--state-out" && argument != "--block")
			return SHostStatus::BadInput("unknown option " + Quote(argument) +
			                             " (bandora-host render --help)");
		// The next argument is taken as the value whatever it looks like: "--set --block 4" sets
		// the text "--block" and leaves "4" as a file.
		if (i + 1 >= arguments.size())
			return SHostStatus::BadInput(argument + " needs a value");
		// The index moves past the value so that the outer loop does not read it again as a file
		// or an option.
		const std::string& value = arguments[++i];
		if (argument == "--set")
		{
			SParameterSetting setting;
			if (!ParseParameterSetting(value, setting))
				return BadValue(argument, value, "NAME=VALUE with a number or a switch's label as VALUE");
			options.m_Settings.push_back(setting);
		}
		else if (argument == "--ramp")
		{
			SParameterRamp ramp;
			std::string range;
			// The name is split at the last '=' and the range at its first ':'. "Gain=-3:6" gives
			// Gain, "-3" and "6", while "Gain=1:2:3" gives the To part "2:3". Without an '=' or a
			// ':', From and To stay empty and are refused below.
			const bool split = SplitAssignment(value, ramp.m_Name, range);
			const size_t separator = range.find(':');
			if (split && separator != std::string::npos)
			{
				ramp.m_From = TrimBlanks(range.substr(0, separator));
				ramp.m_To = TrimBlanks(range.substr(separator + 1));
			}
			if (ramp.m_From.empty() || ramp.m_To.empty())
				return BadValue(argument, value,
				                "NAME=FROM:TO with two numbers, or two of a switch's labels");
			options.m_Ramps.push_back(ramp);
		}
		else if (argument == "--block")
		{
			uint32_t frames = 0;
			const char* first = value.data();
			const char* last = first + value.size();
			const auto parsed = std::from_chars(first, last, frames);
			// The repeat is tested before the value, so a second --block is reported as given
			// twice even when its value is bad.
			if (hasBlock)
				return SHostStatus::BadInput("--block is given twice");
			// from_chars takes no sign or blanks, and ptr != last refuses trailing text ("512x").
			// A number beyond uint32_t sets result_out_of_range, and 0 or anything above
			// kMaxBlockSize fails the range test.
			if (parsed.ec != std::errc() || parsed.ptr != last || frames < 1 ||
			    frames > SRenderOptions::kMaxBlockSize)
				return BadValue(argument, value,
				                ("a block size from 1 to " + std::to_string(SRenderOptions::kMaxBlockSize)).c_str());
			options.m_BlockSize = frames;
			hasBlock = true;
		}
		else
		{
			// --preset, --state-in and --state-out share one path, so target is a reference to the
			// field that option fills.
			std::string& target = argument == "--preset"     ? options.m_Preset
			                      : argument == "--state-in" ? options.m_StateIn
			                                                 : options.m_StateOut;
			// For the two state files a non-empty field marks an earlier use, which holds because
			// an empty value is refused below. The preset has its own m_HasPreset flag.
			const bool given = argument == "--preset" ? options.m_HasPreset : !target.empty();
			if (given)
				return SHostStatus::BadInput(argument + " is given twice");
			if (value.empty())
				return BadValue(argument, value, "a name");
			target = value;
			if (argument == "--preset")
				options.m_HasPreset = true;
		}
	}
	// This is tested before the exact count so that the message can name the third file, the first
	// surplus one.
	if (files.size() > 2)
		return SHostStatus::BadInput("render takes one input and one output file, not " +
		                             std::to_string(files.size()) + ": " + Quote(files[2]) +
		                             " is one too many (bandora-host render --help)");
	// This is reached with zero or one file.
	if (files.size() != 2)
		return SHostStatus::BadInput("render needs an input and an output file (bandora-host render --help)");
	// Files keep their order among the options: the first non-option argument is the input and the
	// second is the output, wherever the options stand.
	options.m_Input = files[0];
	options.m_Output = files[1];
	return SHostStatus::Ok();
}

namespace
{

// Each command's part of the usage, and what every command shares.
const char* const kDemoUsage =
    "  bandora-host                 run the demonstration: writes bandora-demo/input.wav, output.wav\n"
    "                               and editor.png (preferences go to bandora-demo/config), each\n"
    "                               checked first as render checks its output\n";

const char* const kInfoUsage =
    "  bandora-host info            list the parameters with their units, the outputs, the factory\n"
    "                               presets, latency and tail; problems the plug-in met while\n"
    "                               opening are printed as warnings on the error stream\n";

const char* const kRenderUsage =
    "  bandora-host render IN OUT.wav [options]\n"
    "      --set NAME=VALUE         set a parameter (its name as listed by info, in any case, or its\n"
    "                               id) to a decimal number, or a switch to one of its labels or\n"
    "                               step values (Limiter=On, Limiter=1); the blanks around NAME\n"
    "                               and VALUE are dropped (\"Gain 1 (M) = 3\")\n"
    "      --ramp NAME=FROM:TO      move a parameter linearly over the whole file (FROM and TO as\n"
    "                               --set takes them: numbers, or a switch's labels or step values)\n"
    "      --preset NAME            apply a factory preset (named as info lists it, in any case)\n"
    "      --state-in FILE          restore a saved state or a .preset file before rendering (its\n"
    "                               parameter values must be decimal numbers)\n"
    "      --state-out FILE         save the plug-in's state after rendering\n"
    "      --block N                frames per block (default 512)\n"
    "    The state is restored first, then the preset, then the settings and ramps.\n"
    "    IN is a regular file the sound library reads (mono or stereo; a pipe or FIFO is refused, a\n"
    "    file given through \"< in.wav\" as /dev/stdin is read). OUT.wav must end in .wav: it is a\n"
    "    stereo 32-bit float WAV file at the input's rate, RF64 when its data passes 4 GiB. An input\n"
    "    that ends before the length its header announces is refused (a size a writer left open\n"
    "    while it streamed to a pipe announces none: the file is read to its end), and so is one\n"
    "    whose header announces no audio while samples follow it, or one of which the sound library\n"
    "    would read more frames than its header's sizes hold (header bytes taken as audio).\n"
    "    Files are written only when everything succeeded, and only over a regular file you may\n"
    "    write (a symbolic link is followed). IN, OUT.wav and --state-out must be different files,\n"
    "    and OUT.wav may not be the --state-in file (--state-out may: the state is read first); a\n"
    "    link, symbolic or hard, is the file it leads to.\n"
    "    At the end render prints one line per output:\n"
    "      OUT:<name> = <value>     the value farthest from the output's resting value (its\n"
    "                               default: -60 for a peak, 0 for a compression or a clip)\n"
    "                               of those the plug-in handed over: the highest peak, the\n"
    "                               deepest compression. It hands them over as the first block\n"
    "                               ends, then at its refresh rate (50 times a second unless its\n"
    "                               Global Settings say otherwise) as a block ends: a peak that\n"
    "                               decays between two hand-overs reads lower, at any block size\n"
    "      OUT:Sample Peak (L) = <dBFS>, OUT:Sample Peak (R) = <dBFS>\n"
    "                               the largest sample of each channel written, in dB below full\n"
    "                               scale (the same for every block size; -inf for silence)\n"
    "    Samples written that are not finite numbers (inf or NaN) are counted in a warning on the\n"
    "    error stream after these lines; the file is kept, and the exit code stays 0.\n";

const char* const kEditorUsage =
    "  bandora-host editor [options]\n"
    "      --state-in FILE, --preset NAME, --set NAME=VALUE\n"
    "                               the instance as render makes it (state, then preset, then\n"
    "                               settings, as render --help tells)\n"
    "      --input FILE             audio played in a loop while the steps wait (else silence);\n"
    "                               its rate is the instance's (else 48 kHz)\n"
    "      --do STEP                a step; --script FILE gives one step a line ('#' comments)\n"
    "      --snapshot PNG           the window's picture after the last step (a .png name)\n"
    "      --state-out FILE         the plug-in's state after the last step\n"
    "      --live                   then show the window through X11 until it closes (needs\n"
    "                               PELLIX_LIVE_X11=1, a display and a host built with libx11)\n"
    "    Opens the plug-in's editor in a stand-in window and runs the steps in order. Points are\n"
    "    pixels of the front window from its top-left corner:\n"
    "      click X Y, rclick X Y, drag X1 Y1 X2 Y2, wheel X Y N, key NAME, hover X Y\n"
    "                               input; each is followed by \"wait 200\", as the opening is\n"
    "                               (two clicks at one point within 500 ms are a double click);\n"
    "                               hover moves the pointer with no button down\n"
    "      shift+, ctrl+, alt+, cmd+ (in any case, several joined) before click, rclick, drag,\n"
    "                               wheel or NAME hold those keys: \"shift+drag 10 20 10 10\",\n"
    "                               \"alt+click 10 20\", \"key ctrl+a\"\n"
    "      menu PATH                answers the next pop-up menu (\"Factory Presets/Flat\"); each\n"
    "                               title names the item of exactly that title, else the only one\n"
    "                               in another case (\"factory presets/flat\");\n"
    "                               \"menu ?\" prints its items (menu: ...) and dismisses it\n"
    "      file PATH, file cancel   answers the next file dialog\n"
    "      button T, tab T          presses a button or picks a tab of the modal window\n"
    "      wait MS                  renders MS of audio in blocks of 512 frames, the clock\n"
    "                               following (at most 60000; one hour of audio in one run)\n"
    "      snapshot PNG, state FILE writes the front window's picture, or the state\n"
    "      controls ?               prints the front window's native controls (control: ...)\n"
    "      close, open              closes or opens the editor again\n"
    "    menu and file steps are taken when their session opens; steps after a modal window\n"
    "    opened go to it until it ends. Alerts are answered with their default and printed as\n"
    "    \"alert: TITLE: TEXT\" (a line repeated in a row once, then \"(N times)\"); a session no\n"
    "    step answers ends with its default (\"modal: ... dismissed\"). Nothing is launched: what\n"
    "    the editor opens is printed as \"open: TEXT\".\n"
    "    At most 10000 steps of at most 4096 bytes (a comment may be longer). A bad step (syntax, an\n"
    "    absent item, title or caption, a point outside the window, an answer no session takes) is\n"
    "    bad input. Every output (--snapshot, --state-out, each snapshot and state step's file) is\n"
    "    checked as render checks its output before the first step, the file given to a save dialog\n"
    "    when the dialog comes; no output, the dialog's file included, may be --input, a --script\n"
    "    file or another output, and only a state or preset may be --state-in. Each snapshot and\n"
    "    state step writes its file whole when it comes, --snapshot and --state-out come after the\n"
    "    last step. A run that fails at a step keeps what was written before it: the files of the\n"
    "    snapshot and state steps already taken, the files saved through the editor's dialogs, and\n"
    "    the preferences the editor wrote when it opened.\n"
    "    Exit 1 when the editor shows no skin.\n";

const char* const kHelpUsage =
    "  bandora-host --help          this text; after a command (\"render --help\") that command's\n"
    "                               usage and the options common to all\n";

const char* const kVersionUsage = "  bandora-host --version       the version\n";

const char* const kCommonUsage =
    "Any command may add --plugin PATH (or set BANDORA_PLUGIN) to load another plug-in library;\n"
    "a PATH without a '/' names a file in the current folder.\n"
    "Exit codes: 0 success; 2 bad input (arguments, files, names, values, states); 1 a failure of\n"
    "the system (the plug-in cannot be loaded or fails, a file cannot be written, the disk is full,\n"
    "the standard output cannot be written). Either prints a one-line error and writes nothing,\n"
    "but an editor run that fails at a step, with exit 1 or 2, keeps what was written before it.\n";

} // namespace

// The full text shows every command in a fixed order, followed once by the options and exit codes
// they share.
std::string GetUsage()
{
	return std::string("Usage:\n") + kDemoUsage + kInfoUsage + kRenderUsage + kEditorUsage + kHelpUsage +
	       kVersionUsage + kCommonUsage;
}

std::string GetCommandUsage(const std::string& command)
{
	// Only info, render, editor and --version have a text of their own here. Any other name,
	// "--help" included, gives the empty string, and the caller decides what to print instead.
	const char* usage = command == "info"        ? kInfoUsage
	                    : command == "render"    ? kRenderUsage
	                    : command == "editor"    ? kEditorUsage
	                    : command == "--version" ? kVersionUsage
	                                             : nullptr;
	if (usage == nullptr)
		return std::string();
	// A chosen command's text gets the common options and a line pointing to the full list.
	return std::string("Usage:\n") + usage + kCommonUsage + "bandora-host --help lists every command.\n";
}

} // namespace Host
} // namespace Tools
