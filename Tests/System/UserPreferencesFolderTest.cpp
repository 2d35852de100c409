/*
 * Checks how GetUserPreferencesFolder picks the preferences folder from XDG_CONFIG_HOME and HOME.
 */
#include "Pellix/System/UserPreferencesFolder.h"

#include "Support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

using Pellix::System::GetUserPreferencesFolder;

TEST(UserPreferencesFolder, IsTheConfigurationHomeElseTheHomeConfigFolderElseNull)
{
	// Only absolute paths count, and a trailing slash on HOME adds no second slash; with no usable
	// path the result is null.
	const struct
	{
		const char* config;
		const char* home;
		const char* expected;
	} cases[] = {
	    {"/tmp/pellix-config", "/tmp/pellix-home", "/tmp/pellix-config"},
	    {nullptr, "/tmp/pellix-home", "/tmp/pellix-home/.config"},
	    {"", "/tmp/pellix-home/", "/tmp/pellix-home/.config"},
	    {"relative/config", "/tmp/pellix-home", "/tmp/pellix-home/.config"},
	    {nullptr, nullptr, nullptr},
	    {nullptr, "relative-home", nullptr},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message()
		             << (c.config ? c.config : "(unset)") << " / " << (c.home ? c.home : "(unset)"));
		PellixTest::CScopedEnvironment environment;
		environment.Set("XDG_CONFIG_HOME", c.config);
		environment.Set("HOME", c.home);
		// Starts non-null, so a call that leaves text unset fails the null cases.
		char* text = reinterpret_cast<char*>(1);
		GetUserPreferencesFolder(text);
		// The result is owned as a new[] string.
		std::unique_ptr<char[]> folder(text);
		if (c.expected == nullptr)
			EXPECT_EQ(folder, nullptr);
		else
			EXPECT_STREQ(folder.get(), c.expected);
	}
}
