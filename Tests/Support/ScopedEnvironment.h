// Sets or unsets environment variables for one test and restores them when it ends, so that tests
// of the user's folders never touch the real home folder. Use it while no other thread runs.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

namespace PellixTest
{
class CScopedEnvironment
{
public:
	CScopedEnvironment() = default;
	CScopedEnvironment(const CScopedEnvironment&) = delete;
	CScopedEnvironment& operator=(const CScopedEnvironment&) = delete;
	~CScopedEnvironment()
	{
		for (auto it = m_Saved.rbegin(); it != m_Saved.rend(); ++it)
		{
			if (it->wasSet)
				setenv(it->name.c_str(), it->value.c_str(), 1);
			else
				unsetenv(it->name.c_str());
		}
	}

	// A null value unsets the variable.
	void Set(const char* name, const char* value)
	{
		const char* old = std::getenv(name);
		m_Saved.push_back(SSaved{name, old != nullptr, old != nullptr ? old : ""});
		if (value != nullptr)
			setenv(name, value, 1);
		else
			unsetenv(name);
	}

private:
	struct SSaved
	{
		std::string name;
		bool wasSet;
		std::string value;
	};
	std::vector<SSaved> m_Saved;
};
} // namespace PellixTest
