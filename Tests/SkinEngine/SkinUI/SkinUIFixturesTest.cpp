#include <gtest/gtest.h>

#include "Support/SkinUITrace.h"
#include "Support/TempFolder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace
{
const std::string kFolder = std::string(PELLIX_SOURCE_ROOT) + "/Tests/SkinEngine/SkinUIFixtures/";

// Every document of the folder: a fixture is a "name.xml" beside its "name.expected".
std::vector<std::string> FixtureNames()
{
	std::vector<std::string> names;
	for (const auto& entry : std::filesystem::directory_iterator(kFolder))
		if (entry.path().extension() == ".xml")
			names.push_back(entry.path().stem().string());
	std::sort(names.begin(), names.end());
	return names;
}
} // namespace

class SkinUIFixtures : public ::testing::TestWithParam<std::string>
{
};

// Each SKIN document is read as the skin window reads it; the expected file holds its trace: the
// widget tree with positions, sizes and bindings, then the errors and warnings.
TEST_P(SkinUIFixtures, BuildTheTreeAndMessagesOfTheExpectedFile)
{
	const std::string name = GetParam();
	const std::string traced = PellixTest::TraceSkinFile(kFolder + name + ".xml");
	std::istringstream actualLines(traced);
	std::istringstream expectedLines(PellixTest::CTempFolder::ReadFile(kFolder + name + ".expected"));
	std::string actualLine;
	std::string expectedLine;
	int number = 0;
	while (std::getline(expectedLines, expectedLine))
	{
		++number;
		actualLine.clear();
		std::getline(actualLines, actualLine);
		EXPECT_EQ(actualLine, expectedLine) << name << ".expected line " << number;
	}
	actualLine.clear();
	EXPECT_FALSE(std::getline(actualLines, actualLine)) << "more lines than expected: " << actualLine;
	if (::testing::Test::HasFailure())
		std::fprintf(stderr, "%s.xml traces as:\n%s", name.c_str(), traced.c_str());
}

INSTANTIATE_TEST_SUITE_P(Files, SkinUIFixtures, ::testing::ValuesIn(FixtureNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
