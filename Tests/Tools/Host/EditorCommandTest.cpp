// "bandora-host editor" run as a user runs it: the plug-in's own editor on the factory default skin,
// driven by steps, its snapshots, states and what it prints, and the steps it refuses. Snapshots depend
// on the fonts of the machine: they are compared within one test, never with stored pictures.

#include "Support/TempFolder.h"
#include "Tools/Host/HostProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using HostTest::Lines;
using HostTest::ReadPng;
using HostTest::RunHost;
using HostTest::SHostRun;
using PellixTest::CTempFolder;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

namespace
{

using SImage = HostTest::SPngImage;

struct SRect
{
	int m_Left, m_Top, m_Right, m_Bottom;
	bool Contains(int x, int y) const { return x >= m_Left && x < m_Right && y >= m_Top && y < m_Bottom; }
};

struct SControl
{
	std::string m_Object;
	std::string m_Parameter;
	int m_X = 0;
	int m_Y = 0;
};

std::string SourcePath(const std::string& name)
{
	return std::string(BANDORA_SOURCE_DIR) + "/Tests/Tools/Host/" + name;
}

std::vector<SControl> ReadControls()
{
	std::vector<SControl> controls;
	std::ifstream file(SourcePath("default-skin-controls.txt"));
	std::string line;
	while (std::getline(file, line))
	{
		if (line.empty() || line[0] == '#')
			continue;
		std::istringstream fields(line);
		SControl control;
		std::string x, y;
		std::getline(fields, control.m_Object, '\t');
		std::getline(fields, control.m_Parameter, '\t');
		std::getline(fields, x, '\t');
		std::getline(fields, y, '\t');
		control.m_X = std::stoi(x);
		control.m_Y = std::stoi(y);
		controls.push_back(control);
	}
	return controls;
}

std::string Element(const std::string& document, const std::string& name)
{
	const size_t begin = document.find("<" + name + ">");
	const size_t end = document.find("</" + name + ">", begin);
	if (begin == std::string::npos || end == std::string::npos)
		return std::string();
	return document.substr(begin + name.size() + 2, end - begin - name.size() - 2);
}

// The host parameters' values of a saved state by host id: "bypass" is id 0, "paramK" of
// "inputParams" id K + 1.
std::vector<std::string> HostParameterValues(const std::string& state)
{
	std::vector<std::string> values{Element(state, "bypass")};
	const std::string params = Element(state, "inputParams");
	const int count = std::atoi(Element(params, "paramCount").c_str());
	for (int k = 0; k < count; ++k)
		values.push_back(Element(params, "param" + std::to_string(k)));
	return values;
}

struct SParameter
{
	int m_Id = -1;
	std::string m_Unit;
	double m_Min = 0.0;
	double m_Max = 0.0;
};

// "info" lists "  <id>  <name>  <unit>  <min>  <max>  <default>", fields apart by two spaces or more,
// under "Parameters:" and "Output parameters:": the parameters by name.
std::map<std::string, SParameter> Parameters(const std::string& info)
{
	std::map<std::string, SParameter> parameters;
	for (const std::string& line : Lines(info))
	{
		if (line == "Factory presets:")
			break;
		std::vector<std::string> fields;
		for (size_t at = line.find_first_not_of(' '); at != std::string::npos;)
		{
			const size_t gap = line.find("  ", at);
			fields.push_back(line.substr(at, gap == std::string::npos ? std::string::npos : gap - at));
			at = gap == std::string::npos ? gap : line.find_first_not_of(' ', gap);
		}
		// A parameter without a unit (a trigger) leaves its unit column blank.
		if (fields.size() == 5)
			fields.insert(fields.begin() + 2, std::string());
		if (fields.size() != 6 || fields[0].find_first_not_of("0123456789") != std::string::npos)
			continue;
		SParameter parameter;
		parameter.m_Id = std::stoi(fields[0]);
		parameter.m_Unit = fields[2];
		parameter.m_Min = std::stod(fields[3]);
		parameter.m_Max = std::stod(fields[4]);
		parameters[fields[1]] = parameter;
	}
	return parameters;
}

std::vector<std::string> AlertLines(const std::string& output)
{
	std::vector<std::string> alerts;
	for (const std::string& line : Lines(output))
	{
		if (line.compare(0, 7, "alert: ") == 0)
			alerts.push_back(line);
	}
	return alerts;
}

class EditorCommand : public testing::Test
{
protected:
	SHostRun Editor(std::vector<std::string> options)
	{
		options.insert(options.begin(), "editor");
		return RunHost(options, m_Folder.GetPath());
	}
	std::string Path(const std::string& name) const { return m_Folder.PathOf(name); }
	std::string Read(const std::string& name) const { return CTempFolder::ReadFile(m_Folder.PathOf(name)); }

	CTempFolder m_Folder;
};

TEST_F(EditorCommand, DefaultStateOpensQuietlyAtTheSkinsSizeAndTheSameEveryTime)
{
	// Audio moves the meters; a drag moves a knob, its text and the curve.
	HostTest::WriteWave(Path("in.wav"), HostTest::MakeSine(48000, 2, 0.3, 1000.0, 0.5));
	const std::vector<std::string> steps{"--input", "in.wav", "--do", "drag 103 489 103 449", "--do", "wait 700"};
	std::vector<std::string> options = steps;
	options.insert(options.end(), {"--snapshot", "first.png", "--state-out", "first.state"});
	const SHostRun first = Editor(options);
	ASSERT_EQ(first.m_ExitCode, 0) << first.m_Errors;
	EXPECT_EQ(AlertLines(first.m_Output), std::vector<std::string>{}) << first.m_Output;
	EXPECT_EQ(first.m_Errors, "");
	const SImage image = ReadPng(Path("first.png"));
	EXPECT_EQ(image.m_Width, 1000);
	EXPECT_EQ(image.m_Height, 640);

	options = steps;
	options.insert(options.end(), {"--snapshot", "second.png", "--state-out", "second.state"});
	const SHostRun second = Editor(options);
	ASSERT_EQ(second.m_ExitCode, 0) << second.m_Errors;
	EXPECT_EQ(second.m_Output, first.m_Output);
	EXPECT_EQ(CTempFolder::ReadFile(Path("second.png")), CTempFolder::ReadFile(Path("first.png")));
	EXPECT_EQ(CTempFolder::ReadFile(Path("second.state")), CTempFolder::ReadFile(Path("first.state")));
}

TEST_F(EditorCommand, ControlTableNamesTheParametersInfoListsUnderTheirSkinIds)
{
	const SHostRun info = RunHost({"info"}, m_Folder.GetPath());
	ASSERT_EQ(info.m_ExitCode, 0) << info.m_Errors;
	const std::map<std::string, SParameter> parameters = Parameters(info.m_Output);
	const std::vector<SControl> controls = ReadControls();
	ASSERT_FALSE(controls.empty());
	std::map<std::string, int> seen;
	for (const SControl& control : controls)
	{
		SCOPED_TRACE(control.m_Parameter);
		ASSERT_EQ(parameters.count(control.m_Parameter), 1u);
		EXPECT_EQ(control.m_Object, "dsp.input" + std::to_string(parameters.at(control.m_Parameter).m_Id));
		++seen[control.m_Parameter];
	}
	// Every input parameter has exactly one control.
	for (const auto& entry : parameters)
	{
		if (entry.first.compare(0, 4, "OUT:") != 0)
		{
			EXPECT_EQ(seen[entry.first], 1) << entry.first;
		}
	}
}

// One run drives every control of the table three times over, a click on each, then a drag of one
// pixel up on each, then a wheel notch up on each, and saves the state after every step: many steps
// pass between two presses on one control, so that none of them is a double click. A switch flips on
// the click and again on the drag, which ends on it; a knob keeps its value on the click and moves by
// a 250th to a 300th of its range on the drag and on the notch, of its dB on a linear scale and of its
// ratio on a logarithmic one (Hz and octaves); a gain moves by at most 0.5 dB a pixel and 1 dB a notch.
TEST_F(EditorCommand, EachControlTakesAClickAOnePixelDragAndAWheelNotchAsItsKindAsks)
{
	const std::vector<SControl> controls = ReadControls();
	ASSERT_FALSE(controls.empty());
	enum EPass
	{
		kClick,
		kDrag,
		kWheel
	};
	const char* const names[] = {"click", "drag", "wheel"};
	std::string script = "state start.state\n";
	for (int pass = kClick; pass <= kWheel; ++pass)
	{
		for (size_t i = 0; i < controls.size(); ++i)
		{
			const std::string x = std::to_string(controls[i].m_X);
			const std::string y = std::to_string(controls[i].m_Y);
			if (pass == kClick)
				script += "click " + x + " " + y + "\n";
			else if (pass == kDrag)
				script += "drag " + x + " " + y + " " + x + " " + std::to_string(controls[i].m_Y - 1) + "\n";
			else
				script += "wheel " + x + " " + y + " 1\n";
			script += "state " + std::string(names[pass]) + std::to_string(i) + ".state\n";
		}
	}
	m_Folder.WriteFile("controls.script", script);
	const SHostRun run = Editor({"--script", "controls.script"});
	ASSERT_EQ(run.m_ExitCode, 0) << run.m_Errors;

	const SHostRun info = RunHost({"info"}, m_Folder.GetPath());
	const std::map<std::string, SParameter> parameters = Parameters(info.m_Output);
	std::vector<std::string> before = HostParameterValues(CTempFolder::ReadFile(Path("start.state")));
	ASSERT_FALSE(before.empty());
	for (int pass = kClick; pass <= kWheel; ++pass)
	{
		for (size_t i = 0; i < controls.size(); ++i)
		{
			SCOPED_TRACE(std::string(names[pass]) + " on " + controls[i].m_Parameter);
			const std::vector<std::string> after =
			    HostParameterValues(CTempFolder::ReadFile(Path(names[pass] + std::to_string(i) + ".state")));
			ASSERT_EQ(after.size(), before.size());
			std::vector<size_t> changed;
			for (size_t p = 0; p < after.size(); ++p)
			{
				if (after[p] != before[p])
					changed.push_back(p);
			}
			const SParameter& parameter = parameters.at(controls[i].m_Parameter);
			const size_t id = static_cast<size_t>(parameter.m_Id);
			const bool isSwitch = parameter.m_Unit.find('/') != std::string::npos;
			// A trigger springs back at once: nothing of it stays in the state.
			const bool isTrigger = controls[i].m_Parameter == "Clip Reset";
			std::vector<size_t> expected;
			if ((isSwitch && pass != kWheel) || (!isSwitch && !isTrigger && pass != kClick))
				expected.push_back(id);
			EXPECT_EQ(changed, expected);
			if (changed == expected && !expected.empty())
			{
				const double from = std::stod(before[id]);
				const double to = std::stod(after[id]);
				if (isSwitch)
				{
					EXPECT_EQ(to, pass == kClick ? 1.0 : 0.0);
				}
				else
				{
					const bool logarithmic = parameter.m_Unit == "Hz" || parameter.m_Unit == "Oct";
					const double share = logarithmic ? std::log(to / from) / std::log(parameter.m_Max / parameter.m_Min)
					                                 : (to - from) / (parameter.m_Max - parameter.m_Min);
					EXPECT_GE(share, 1.0 / 300.0);
					EXPECT_LE(share, 1.0 / 250.0);
					if (parameter.m_Unit == "dB")
					{
						EXPECT_LE(to - from, pass == kDrag ? 0.5 : 1.0);
					}
				}
			}
			before = after;
		}
	}
}

// The first band of the mid section as a mixing engineer tries it: a press without movement keeps
// the frequency, ten pixels move it by a few semitones and 400 pixels reach the top; a frequency or a
// gain dragged up and back, or turned a notch up and back, comes back where it was; a right click on
// a knob resets it and opens no menu, one beside the controls opens the menu; one click turns a
// switch on.
TEST_F(EditorCommand, KnobsMoveFinelyAndComeBackAndSwitchesFlipOnAClick)
{
	std::map<std::string, SControl> at;
	for (const SControl& control : ReadControls())
		at[control.m_Parameter] = control;
	const auto point = [&at](const std::string& name, int up)
	{ return std::to_string(at[name].m_X) + " " + std::to_string(at[name].m_Y - up); };
	const std::string frequency = point("Freq 1 (M)", 0);
	const std::string gain = point("Gain 1 (M)", 0);
	// Two presses on one control a second apart are two clicks, not a double click.
	const std::vector<std::string> steps = {
	    "state start.state",
	    "drag " + frequency + " " + frequency,
	    "state pressed.state",
	    "wait 1000",
	    "drag " + frequency + " " + point("Freq 1 (M)", 10),
	    "state frequency10.state",
	    "wheel " + frequency + " 1",
	    "wheel " + frequency + " -1",
	    "state frequencyWheel.state",
	    "wait 1000",
	    "drag " + frequency + " " + point("Freq 1 (M)", -10),
	    "state frequencyBack.state",
	    "wait 1000",
	    "drag " + frequency + " " + point("Freq 1 (M)", 400),
	    "state frequency400.state",
	    "drag " + gain + " " + point("Gain 1 (M)", 1),
	    "state gain1.state",
	    "rclick " + gain,
	    "state reset.state",
	    "wait 1000",
	    "drag " + gain + " " + point("Gain 1 (M)", 25),
	    "wait 1000",
	    "drag " + gain + " " + point("Gain 1 (M)", -25),
	    "state gainBack.state",
	    "wheel " + gain + " 1",
	    "state gainWheel.state",
	    "wheel " + gain + " -1",
	    "state gainWheelBack.state",
	    "click " + point("Band 1 Active (M)", 0),
	    "click " + point("Limiter", 0),
	    "click " + point("Bypass", 0),
	    "state switches.state",
	    "rclick 500 620",
	    "menu ?",
	};
	std::vector<std::string> options;
	for (const std::string& step : steps)
		options.insert(options.end(), {"--do", step});
	const SHostRun run = Editor(options);
	ASSERT_EQ(run.m_ExitCode, 0) << run.m_Errors;
	// Only the right click beside the controls opened the menu, and its one step answered it.
	EXPECT_THAT(run.m_Output, HasSubstr("menu: Undo"));
	EXPECT_THAT(run.m_Output, Not(HasSubstr("modal:")));

	const SHostRun info = RunHost({"info"}, m_Folder.GetPath());
	const std::map<std::string, SParameter> parameters = Parameters(info.m_Output);
	const auto value = [this, &parameters](const std::string& state, const std::string& name)
	{
		const std::vector<std::string> values = HostParameterValues(CTempFolder::ReadFile(Path(state)));
		const size_t id = static_cast<size_t>(parameters.at(name).m_Id);
		return id < values.size() && !values[id].empty() ? std::stod(values[id]) : -1000.0;
	};
	EXPECT_EQ(value("start.state", "Freq 1 (M)"), 200.0);
	EXPECT_EQ(value("pressed.state", "Freq 1 (M)"), 200.0);
	const double frequency10 = value("frequency10.state", "Freq 1 (M)");
	EXPECT_GT(frequency10, 205.0);
	EXPECT_LT(frequency10, 330.0);
	EXPECT_NEAR(value("frequencyWheel.state", "Freq 1 (M)"), frequency10, 0.01);
	EXPECT_NEAR(value("frequencyBack.state", "Freq 1 (M)"), 200.0, 0.01);
	EXPECT_NEAR(value("frequency400.state", "Freq 1 (M)"), 20000.0, 0.01);

	const double gain1 = value("gain1.state", "Gain 1 (M)");
	EXPECT_GT(gain1, 0.0);
	EXPECT_LE(gain1, 0.5);
	EXPECT_EQ(value("reset.state", "Gain 1 (M)"), 0.0);
	EXPECT_NEAR(value("gainBack.state", "Gain 1 (M)"), 0.0, 0.0001);
	const double notch = value("gainWheel.state", "Gain 1 (M)");
	EXPECT_GT(notch, 0.0);
	EXPECT_LE(notch, 1.0);
	EXPECT_NEAR(value("gainWheelBack.state", "Gain 1 (M)"), 0.0, 0.0001);

	for (const char* name : {"Band 1 Active (M)", "Limiter", "Bypass"})
	{
		SCOPED_TRACE(name);
		EXPECT_EQ(value("start.state", name), 0.0);
		EXPECT_EQ(value("switches.state", name), 1.0);
	}
}

// Shift held through a drag or a wheel notch moves a knob ten times more finely; Option held through
// a click sets it to its default. The modifiers ride on the step's own events, and the keys are up
// again after it: the plain steps that follow are plain.
TEST_F(EditorCommand, ShiftMakesDragsAndNotchesTenTimesFinerAndOptionClickResets)
{
	SControl knob;
	for (const SControl& control : ReadControls())
	{
		if (control.m_Parameter == "Gain 1 (M)")
			knob = control;
	}
	ASSERT_FALSE(knob.m_Object.empty());
	const std::string at = std::to_string(knob.m_X) + " " + std::to_string(knob.m_Y);
	const std::string up = std::to_string(knob.m_X) + " " + std::to_string(knob.m_Y - 10);
	// Presses on the knob a second apart: never a double click.
	const std::vector<std::string> steps = {
	    "drag " + at + " " + up, "state plain.state",      "wait 1000",
	    "rclick " + at,          "wait 1000",              "shift+drag " + at + " " + up,
	    "state fine.state",      "wait 1000",              "alt+click " + at,
	    "state reset.state",     "wait 1000",              "drag " + at + " " + up,
	    "state again.state",     "wait 1000",              "rclick " + at,
	    "wheel " + at + " 1",    "state notch.state",      "wait 1000",
	    "rclick " + at,          "SHIFT+wheel " + at + " 1", "state fineNotch.state",
	};
	std::vector<std::string> options{"--set", "Gain 1 (M)=3"};
	for (const std::string& step : steps)
		options.insert(options.end(), {"--do", step});
	const SHostRun run = Editor(options);
	ASSERT_EQ(run.m_ExitCode, 0) << run.m_Errors;
	const auto gain = [this](const std::string& state)
	{
		const std::vector<std::string> values = HostParameterValues(CTempFolder::ReadFile(Path(state)));
		return values.size() > 19 && !values[19].empty() ? std::stod(values[19]) : -1000.0;
	};
	const double plain = gain("plain.state") - 3.0;
	ASSERT_GT(plain, 1.0);
	EXPECT_NEAR(gain("fine.state") / plain, 0.1, 0.005);
	EXPECT_EQ(gain("reset.state"), 0.0);
	EXPECT_NEAR(gain("again.state"), plain, 0.001);
	const double notch = gain("notch.state");
	ASSERT_GT(notch, 0.0);
	EXPECT_NEAR(gain("fineNotch.state") / notch, 0.1, 0.005);
}

TEST_F(EditorCommand, WheelAndKeysReachTheControlUnderThePointer)
{
	// "Gain 1 (M)" turns up under the wheel, and nothing else does; keys with modifiers are taken.
	const SHostRun run = Editor({"--do", "state before.state", "--do", "wheel 103 489 3", "--do", "state wheel.state",
	                             "--do", "key shift+Up", "--do", "key a", "--do", "state keys.state"});
	ASSERT_EQ(run.m_ExitCode, 0) << run.m_Errors;
	const std::vector<std::string> before = HostParameterValues(CTempFolder::ReadFile(Path("before.state")));
	const std::vector<std::string> wheel = HostParameterValues(CTempFolder::ReadFile(Path("wheel.state")));
	ASSERT_EQ(before.size(), wheel.size());
	std::vector<size_t> changed;
	for (size_t p = 0; p < before.size(); ++p)
	{
		if (before[p] != wheel[p])
			changed.push_back(p);
	}
	EXPECT_EQ(changed, std::vector<size_t>{19});
	EXPECT_GT(std::stod(wheel[19]), 0.0);
}

TEST_F(EditorCommand, ASettingChangesOnlyItsKnobItsTextAndTheGraph)
{
	ASSERT_EQ(Editor({"--snapshot", "plain.png"}).m_ExitCode, 0);
	const SHostRun set = Editor({"--set", "Gain 1 (M)=12", "--snapshot", "set.png"});
	ASSERT_EQ(set.m_ExitCode, 0) << set.m_Errors;
	const SImage plain = ReadPng(Path("plain.png"));
	const SImage changed = ReadPng(Path("set.png"));
	ASSERT_EQ(plain.m_Width, changed.m_Width);
	ASSERT_EQ(plain.m_Height, changed.m_Height);

	SControl knob;
	for (const SControl& control : ReadControls())
	{
		if (control.m_Parameter == "Gain 1 (M)")
			knob = control;
	}
	ASSERT_FALSE(knob.m_Object.empty());
	// The knob's frame, its value text below it, and the graph with its scales.
	const SRect allowed[] = {{knob.m_X - 24, knob.m_Y - 24, knob.m_X + 24, knob.m_Y + 24},
	                         {knob.m_X - 32, knob.m_Y + 25, knob.m_X + 32, knob.m_Y + 38},
	                         {13, 51, 751, 279}};
	int differences = 0;
	int outside = 0;
	bool knobChanged = false;
	for (int y = 0; y < plain.m_Height; ++y)
	{
		for (int x = 0; x < plain.m_Width; ++x)
		{
			if (plain.At(x, y) == changed.At(x, y))
				continue;
			++differences;
			knobChanged = knobChanged || allowed[0].Contains(x, y);
			bool inside = false;
			for (const SRect& rect : allowed)
				inside = inside || rect.Contains(x, y);
			if (!inside)
				++outside;
		}
	}
	EXPECT_GT(differences, 0);
	EXPECT_TRUE(knobChanged);
	EXPECT_EQ(outside, 0);
}

TEST_F(EditorCommand, ViewChosenBeforeClosingIsShownAgainAfterOpening)
{
	// The view selector below the clip reset button steps through "Mid", "Side", "Mid and Side".
	const SHostRun run = Editor({"--do", "snapshot start.png", "--do", "click 810 240", "--do", "snapshot before.png",
	                             "--do", "close", "--do", "open", "--do", "snapshot after.png"});
	ASSERT_EQ(run.m_ExitCode, 0) << run.m_Errors;
	EXPECT_NE(CTempFolder::ReadFile(Path("before.png")), CTempFolder::ReadFile(Path("start.png")));
	EXPECT_EQ(CTempFolder::ReadFile(Path("after.png")), CTempFolder::ReadFile(Path("before.png")));
}

// The mid clip light, lit by a 0.9 sine at "Pre (M)" +20 dB, stays lit once "Pre (M)" is back at
// 0 dB (a right click on its knob) and goes out after one click on "Clip Reset", whose press and
// release both reach the plug-in between two blocks.
TEST_F(EditorCommand, ClipResetPutsTheClipLightOutOnceTheSignalNoLongerClips)
{
	std::map<std::string, SControl> at;
	for (const SControl& control : ReadControls())
		at[control.m_Parameter] = control;
	const auto point = [&at](const std::string& name)
	{ return std::to_string(at[name].m_X) + " " + std::to_string(at[name].m_Y); };
	HostTest::WriteWave(Path("sine.wav"), HostTest::MakeSine(48000, 2, 0.5, 1000.0, 0.9));
	const SHostRun run = Editor({"--input", "sine.wav",
	                             "--set",   "Pre (M)=20",
	                             "--do",    "wait 500",
	                             "--do",    "snapshot lit.png",
	                             "--do",    "rclick " + point("Pre (M)"),
	                             "--do",    "wait 500",
	                             "--do",    "snapshot held.png",
	                             "--do",    "click " + point("Clip Reset"),
	                             "--do",    "wait 500",
	                             "--do",    "snapshot reset.png"});
	ASSERT_EQ(run.m_ExitCode, 0) << run.m_Errors;
	const SHostRun quiet = Editor({"--input", "sine.wav", "--do", "wait 500", "--snapshot", "quiet.png"});
	ASSERT_EQ(quiet.m_ExitCode, 0) << quiet.m_Errors;

	// The mid clip light: one 14-pixel frame of "images/clip.png".
	const SRect light{657, 227, 671, 241};
	const auto pixels = [&light](const SImage& image)
	{
		std::vector<uint32_t> inside;
		for (int y = light.m_Top; y < light.m_Bottom && y < image.m_Height; ++y)
			for (int x = light.m_Left; x < light.m_Right && x < image.m_Width; ++x)
				inside.push_back(image.At(x, y));
		return inside;
	};
	const std::vector<uint32_t> out = pixels(ReadPng(Path("quiet.png")));
	const std::vector<uint32_t> lit = pixels(ReadPng(Path("lit.png")));
	ASSERT_EQ(out.size(), 14u * 14u);
	EXPECT_NE(lit, out);
	EXPECT_EQ(pixels(ReadPng(Path("held.png"))), lit);
	EXPECT_EQ(pixels(ReadPng(Path("reset.png"))), out);
}

TEST_F(EditorCommand, BadStepsAreRefusedAsBadInput)
{
	const std::string longLine(5000, 'x');
	std::string tooMany;
	for (int i = 0; i < 10001; ++i)
		tooMany += "wait 0\n";
	m_Folder.WriteFile("many.script", tooMany);
	// A comment may be longer: the limit is the step's.
	m_Folder.WriteFile("long.script", "button " + longLine + " # a long caption\n");
	struct SCase
	{
		const char* m_What;
		std::vector<std::string> m_Options;
		const char* m_Message;
	};
	const SCase cases[] = {
	    {"bad syntax", {"--do", "click 10"}, "expected click X Y"},
	    {"a number that is no number", {"--do", "drag 1 2 3 x"}, "expected drag"},
	    {"an unknown step", {"--do", "hop 10 10"}, "unknown step"},
	    {"a wait over 60 s", {"--do", "wait 60001"}, "wait MS"},
	    {"more than 10,000 steps", {"--script", "many.script"}, "more than 10000 steps"},
	    {"a script's step over 4 KiB",
	     {"--script", "long.script"},
	     "line 1: its step is longer than 4096 bytes"},
	    {"a step over 4 KiB", {"--do", "button " + longLine}, "longer than 4096 bytes"},
	    {"a point outside the window", {"--do", "click 1000 10"}, "outside the window"},
	    {"a negative point", {"--do", "drag 10 10 10 -1"}, "outside the window"},
	    {"a menu answer nothing asks for", {"--do", "menu ?"}, "no pop-up menu"},
	    {"a file answer nothing asks for", {"--do", "file cancel"}, "no file dialog"},
	    {"a button without a modal window", {"--do", "button Ok"}, "no modal window"},
	    {"a picture over the state read",
	     {"--state-in", "in.state", "--do", "snapshot in.state"},
	     "does not end in .png"},
	    {"two outputs of one name", {"--do", "snapshot a.png", "--snapshot", "a.png"}, "same file"},
	};
	const SHostRun saved = Editor({"--state-out", "in.state"});
	ASSERT_EQ(saved.m_ExitCode, 0) << saved.m_Errors;
	for (const SCase& entry : cases)
	{
		SCOPED_TRACE(entry.m_What);
		const SHostRun run = Editor(entry.m_Options);
		EXPECT_EQ(run.m_ExitCode, 2) << run.m_Errors;
		EXPECT_THAT(run.m_Errors, StartsWith("bandora-host: "));
		EXPECT_THAT(run.m_Errors, HasSubstr(entry.m_Message));
	}
	EXPECT_FALSE(CTempFolder::ReadFile(Path("in.state")).empty());
}

// Where the child's preferences go ("#home/.config", the host test's own home folder).
bool HasPreferences(const CTempFolder& folder)
{
	struct stat info;
	return stat(folder.PathOf("#home/.config").c_str(), &info) == 0;
}

TEST_F(EditorCommand, AnOutputThatCannotBeWrittenIsRefusedBeforeTheFirstStep)
{
	struct SCase
	{
		const char* m_What;
		std::vector<std::string> m_Options;
		const char* m_Message;
	};
	const SCase cases[] = {
	    {"--snapshot in a missing folder",
	     {"--do", "state mine.state", "--snapshot", "nodir/x.png"},
	     "bandora-host: cannot write \"nodir/x.png\": there is no folder \"nodir/\" (No such file or "
	     "directory)\n"},
	    {"a snapshot step over a write-protected file",
	     {"--do", "state mine.state", "--do", "wait 1000", "--do", "snapshot protected.png"},
	     "bandora-host: step \"snapshot protected.png\": cannot write \"protected.png\": it is "
	     "write-protected\n"},
	    {"a state step on a folder",
	     {"--do", "state mine.state", "--do", "state folder"},
	     "bandora-host: step \"state folder\": cannot write \"folder\": it is a folder\n"},
	    {"--state-out on a FIFO",
	     {"--do", "state mine.state", "--state-out", "fifo"},
	     "bandora-host: cannot write \"fifo\": it is not a regular file (a device, FIFO or socket)\n"},
	    // The steps' own script is a file the run reads, by any name.
	    {"--state-out over the script",
	     {"--script", "steps.script", "--state-out", "steps.script"},
	     "bandora-host: --state-out would write over --script \"steps.script\"\n"},
	    {"a script's step over the script",
	     {"--script", "self.script"},
	     "bandora-host: the step \"state self.script\" would write over --script \"self.script\"\n"},
	    {"--snapshot through a link to the script",
	     {"--script", "steps.script", "--snapshot", "steps.png"},
	     "bandora-host: --snapshot would write over --script \"steps.script\"\n"},
	};
	for (const SCase& entry : cases)
	{
		SCOPED_TRACE(entry.m_What);
		CTempFolder folder;
		folder.WriteFile("mine.state", "mine");
		folder.WriteFile("protected.png", "kept");
		ASSERT_EQ(chmod(folder.PathOf("protected.png").c_str(), 0444), 0);
		ASSERT_EQ(mkdir(folder.PathOf("folder").c_str(), 0755), 0);
		ASSERT_EQ(mkfifo(folder.PathOf("fifo").c_str(), 0644), 0);
		folder.WriteFile("steps.script", "state mine.state\n");
		folder.WriteFile("self.script", "state self.script\n");
		ASSERT_EQ(symlink("steps.script", folder.PathOf("steps.png").c_str()), 0);
		const std::vector<std::string> before = folder.ListNames();
		std::vector<std::string> options = entry.m_Options;
		options.insert(options.begin(), "editor");
		const SHostRun run = RunHost(options, folder.GetPath());
		EXPECT_EQ(run.m_ExitCode, 2);
		EXPECT_EQ(run.m_Errors, entry.m_Message);
		EXPECT_EQ(run.m_Output, "");
		// No step ran: the state before is not replaced and the editor never opened to write its
		// preferences.
		EXPECT_EQ(CTempFolder::ReadFile(folder.PathOf("mine.state")), "mine");
		EXPECT_EQ(CTempFolder::ReadFile(folder.PathOf("steps.script")), "state mine.state\n");
		EXPECT_EQ(CTempFolder::ReadFile(folder.PathOf("self.script")), "state self.script\n");
		EXPECT_FALSE(HasPreferences(folder));
		std::vector<std::string> after = folder.ListNames();
		after.erase(std::remove_if(after.begin(), after.end(), [](const std::string& name) { return name[0] == '#'; }),
		            after.end());
		EXPECT_EQ(after, before);
	}

	// A run that fails at a later step keeps what the steps before wrote, and the preferences.
	m_Folder.WriteFile("mine.state", "mine");
	const SHostRun later = Editor({"--do", "state mine.state", "--do", "click 5000 5", "--do", "state after.state",
	                               "--state-out", "end.state"});
	EXPECT_EQ(later.m_ExitCode, 2);
	EXPECT_THAT(later.m_Errors, HasSubstr("outside the window"));
	EXPECT_THAT(Read("mine.state"), HasSubstr("<Preset>"));
	EXPECT_TRUE(HasPreferences(m_Folder));
	EXPECT_EQ(access(Path("after.state").c_str(), F_OK), -1);
	EXPECT_EQ(access(Path("end.state").c_str(), F_OK), -1);
}

} // namespace
