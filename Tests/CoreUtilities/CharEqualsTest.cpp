/*
 * Checks that CCharEquals compares C strings by their characters, so equal text at different
 * addresses counts as equal.
 */
#include "Pellix/CoreUtilities/CCharEquals.h"

#include <gtest/gtest.h>

#include <string>

using Pellix::CoreUtilities::CCharEquals;

TEST(CharEquals, ComparesContentNotPointers)
{
	const CCharEquals equals;
	const std::string a = "key";
	const std::string b = "key";
	EXPECT_TRUE(equals(a.c_str(), b.c_str()));
	EXPECT_FALSE(equals("key", "keys"));
	EXPECT_TRUE(equals("", ""));
}
