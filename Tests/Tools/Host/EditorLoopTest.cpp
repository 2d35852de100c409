// The editor command run inside the test process, where what its loop leaves alive can be counted.

#include "Support/TempFolder.h"
#include "Tools/Host/EditorScript.h"
#include "Tools/Host/HostCommands.h"

#include "StandIn/CoreFoundation/CFObject.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace
{

// Sets environment variables for the scope of a test and puts the old values back.
class CEnvironmentScope
{
public:
	explicit CEnvironmentScope(const std::vector<std::pair<std::string, std::string>>& variables)
	{
		for (const auto& variable : variables)
			Set(variable.first, variable.second);
	}
	CEnvironmentScope(const CEnvironmentScope&) = delete;
	CEnvironmentScope& operator=(const CEnvironmentScope&) = delete;
	// The editor command also changes the PATH and its recorder's variable for its openers.
	void Keep(const std::string& name)
	{
		const char* value = std::getenv(name.c_str());
		m_Saved.emplace_back(name, value != nullptr, value != nullptr ? value : "");
	}
	~CEnvironmentScope()
	{
		for (auto it = m_Saved.rbegin(); it != m_Saved.rend(); ++it)
		{
			if (std::get<1>(*it))
				setenv(std::get<0>(*it).c_str(), std::get<2>(*it).c_str(), 1);
			else
				unsetenv(std::get<0>(*it).c_str());
		}
	}

private:
	void Set(const std::string& name, const std::string& value)
	{
		Keep(name);
		setenv(name.c_str(), value.c_str(), 1);
	}

	std::vector<std::tuple<std::string, bool, std::string>> m_Saved;
};

// The stand-in's values alive after the editor command ran with `menus` menus that no step answers.
long ValuesLeftByARunWithMenus(int menus)
{
	// Each click lands away from the one before, also of the run before (whose clock started at the
	// same time): none is the second click of a double click.
	static int s_Clicks = 0;
	Tools::Host::SEditorOptions options;
	for (int i = 0; i < menus; ++i)
	{
		// On the "Menu" button of the default skin's header.
		const std::string click = "click " + std::to_string(++s_Clicks % 2 == 0 ? 270 : 290) + " 20";
		for (const std::string& text : {click, std::string("menu ?")})
		{
			Tools::Host::SEditorStep step;
			EXPECT_TRUE(Tools::Host::ParseEditorStep(text, step).IsOk());
			options.m_Steps.push_back(step);
		}
	}
	const long before = StandIn::CoreFoundation::GetLiveObjectCount();
	const Tools::Host::SHostStatus status = Tools::Host::RunEditor(BANDORA_PLUGIN_PATH, options);
	EXPECT_TRUE(status.IsOk()) << status.m_Message;
	return StandIn::CoreFoundation::GetLiveObjectCount() - before;
}

} // namespace

TEST(EditorLoop, MenusLeaveNothingAliveOnceTheirStepEnds)
{
	PellixTest::CTempFolder folder;
	CEnvironmentScope environment({{"HOME", folder.GetPath()}, {"XDG_CONFIG_HOME", folder.PathOf("config")}});
	environment.Keep("PATH");
	environment.Keep("BANDORA_HOST_OPEN_LOG");
	// The first run makes what a process keeps once it has opened an editor (fonts, classes).
	ValuesLeftByARunWithMenus(1);
	EXPECT_EQ(ValuesLeftByARunWithMenus(4), ValuesLeftByARunWithMenus(1));
}
