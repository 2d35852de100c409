#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Pellix/System/OpenWithSystem.h"

namespace
{
std::vector<std::string> g_Opened;
bool RecordOpen(const char* text)
{
	g_Opened.push_back(text);
	return true;
}
} // namespace

// The recording handler stands in for the desktop's opener: nothing is launched.
TEST(OpenWithSystem, HandsTheWholeTextOverAndRefusesEmptyTextsAndOptionLikeOnes)
{
	g_Opened.clear();
	const Pellix::System::TOpenWithSystemHandler previous = Pellix::System::SetOpenWithSystemHandler(&RecordOpen);
	EXPECT_FALSE(Pellix::System::OpenWithSystem(nullptr));
	EXPECT_FALSE(Pellix::System::OpenWithSystem(""));
	EXPECT_FALSE(Pellix::System::OpenWithSystem("--help"));
	EXPECT_TRUE(Pellix::System::OpenWithSystem("file name with 'quotes' & $(signs)"));
	EXPECT_EQ(Pellix::System::SetOpenWithSystemHandler(previous), &RecordOpen);
	EXPECT_EQ(g_Opened, (std::vector<std::string>{"file name with 'quotes' & $(signs)"}));
}
