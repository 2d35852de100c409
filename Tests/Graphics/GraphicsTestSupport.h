// Shared by the graphics tests: a fixture that checks the drawing stand-in's objects are all gone at
// the end of each test, and pixel pictures of small bitmaps.
#pragma once

#include "StandIn/CoreFoundation/CFObject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

namespace PellixTest
{

class CGraphicsTest : public ::testing::Test
{
protected:
	void SetUp() override { m_LiveObjects = StandIn::CoreFoundation::GetLiveObjectCount(); }
	void TearDown() override
	{
		EXPECT_EQ(m_LiveObjects, StandIn::CoreFoundation::GetLiveObjectCount()) << "stand-in objects left alive";
	}

private:
	long m_LiveObjects = 0;
};

// One character per pixel, rows separated by '\n': '#' where the pixel is `ink`, '.' where it is
// `paper`, '?' anywhere else. Pixels are read as units of type T from rows of `stride` bytes.
template <class T>
std::string PixelPicture(const void* pixels, int width, int height, size_t stride, T ink, T paper)
{
	std::string picture;
	for (int y = 0; y < height; ++y)
	{
		if (y > 0)
			picture += '\n';
		const uint8_t* row = static_cast<const uint8_t*>(pixels) + static_cast<size_t>(y) * stride;
		for (int x = 0; x < width; ++x)
		{
			T value;
			std::memcpy(&value, row + static_cast<size_t>(x) * sizeof(T), sizeof(T));
			picture += value == ink ? '#' : (value == paper ? '.' : '?');
		}
	}
	return picture;
}

// Builds the expected picture from rows written one string each.
inline std::string Picture(std::initializer_list<const char*> rows)
{
	std::string picture;
	for (const char* row : rows)
	{
		if (!picture.empty())
			picture += '\n';
		picture += row;
	}
	return picture;
}

} // namespace PellixTest
