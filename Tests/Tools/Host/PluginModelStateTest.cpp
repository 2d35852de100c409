#include "Support/TempFolder.h"
#include "Tools/Host/HostProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using HostTest::RunHost;
using HostTest::SHostRun;
using PellixTest::CTempFolder;
using testing::HasSubstr;

namespace
{

std::vector<std::string> Render(const std::vector<std::string>& options)
{
	std::vector<std::string> arguments = {"render", "in.wav", "out.wav"};
	arguments.insert(arguments.end(), options.begin(), options.end());
	return arguments;
}

// The saved value of one of the plug-in model's persistent parameters, as the state writes it.
std::string SavedParam(const std::string& id, const std::string& value)
{
	return "<name>" + id + "</name><value>" + value + "</value>";
}

class PluginModelState : public testing::Test
{
protected:
	PluginModelState() { HostTest::WriteWave(m_Folder.PathOf("in.wav"), HostTest::MakeSine(44100, 2, 0.1, 500.0, 0.3)); }

	std::string SaveState(const std::vector<std::string>& options, const std::string& name)
	{
		std::vector<std::string> all = options;
		all.insert(all.end(), {"--state-out", name});
		const SHostRun run = RunHost(Render(all), m_Folder.GetPath());
		EXPECT_EQ(run.m_ExitCode, 0) << run.m_Errors;
		EXPECT_EQ(run.m_Errors, "");
		return CTempFolder::ReadFile(m_Folder.PathOf(name));
	}

	CTempFolder m_Folder;
};

TEST_F(PluginModelState, TheModelsPersistentValuesAreSavedAndAnEditedValueComesBack)
{
	// The plug-in keeps its model, and so saves this entry, only when loading the shipped model file
	// at open logged no error.
	const std::string saved = SaveState({}, "saved.state");
	EXPECT_THAT(saved, HasSubstr("<model><plugin><state><version>2</version>"));
	const std::string view = SavedParam("editor.view", "2");
	const std::string range = SavedParam("editor.curve_range", "24");
	ASSERT_THAT(saved, HasSubstr(view));
	ASSERT_THAT(saved, HasSubstr(range));

	struct Case
	{
		const char* edited;
		const char* expected;
	} cases[] = {
	    {"0", "0"},
	    // Values from a file stay within the parameter's range.
	    {"7", "2"},
	    {"-3", "0"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.edited);
		std::string edited = saved;
		edited.replace(edited.find(view), view.size(), SavedParam("editor.view", c.edited));
		m_Folder.WriteFile("edited.state", edited);
		const std::string resaved = SaveState({"--state-in", "edited.state"}, "resaved.state");
		EXPECT_THAT(resaved, HasSubstr(SavedParam("editor.view", c.expected)));
		EXPECT_THAT(resaved, HasSubstr(range));
	}

	// A state without the model's entry (one saved before the plug-in had model files) is read, and
	// the model keeps its defaults.
	std::string withoutModel = saved;
	const size_t begin = withoutModel.find("<model>");
	const size_t end = withoutModel.find("</model>");
	ASSERT_NE(end, std::string::npos);
	withoutModel.erase(begin, end + 8 - begin);
	m_Folder.WriteFile("without.state", withoutModel);
	EXPECT_THAT(SaveState({"--state-in", "without.state"}, "resaved.state"), HasSubstr(view));
}

} // namespace
