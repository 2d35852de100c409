// What the tests of the widgets that come as an image twin and an invisible twin share: the kind as the
// tests' parameter, and where the widget under test sits in the tree.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace PellixTest
{

// The widget sits at (20, 30), 20 × 20; its centre is (kX, kY), and (kOffX, kOffY) is off it.
const int kX = 30;
const int kY = 40;
const int kOffX = 150;
const int kOffY = 90;

enum ETwin
{
	kImage,
	kInvisible
};

// Names the instances "Image" and "Invisible".
inline std::string TwinName(const ::testing::TestParamInfo<ETwin>& info)
{
	return info.param == kImage ? "Image" : "Invisible";
}

} // namespace PellixTest
