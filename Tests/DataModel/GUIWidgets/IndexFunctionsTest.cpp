#include "Pellix/DataModel/GUIWidgets/IndexFunctions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace
{

using Pellix::DataModel::GUIWidgets::ClampImagesCount;
using Pellix::DataModel::GUIWidgets::PositionToIndex;
using Pellix::DataModel::GUIWidgets::RoundPixelProduct;

TEST(IndexFunctions, APositionSelectsTheRoundedIndexHeldInsideTheCount)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const float inf = std::numeric_limits<float>::infinity();
	struct SCase
	{
		float position;
		int32_t count;
		int32_t index;
	} const cases[] = {
	    {0.0f, 2, 0},
	    {0.4999f, 2, 0},
	    {0.5f, 2, 1},
	    {1.0f, 2, 1},
	    {0.333f, 101, 33},
	    {0.25f, 9, 2},
	    {1.0f, 32767, 32766},
	    // Outside [0, 1] and not a number: the first or the last index.
	    {1.5f, 10, 9},
	    {-0.5f, 10, 0},
	    {nan, 10, 0},
	    {-nan, 10, 0},
	    {inf, 10, 9},
	    {-inf, 10, 0},
	    {1e30f, 10, 9},
	    {-1e30f, 10, 0},
	    // A count as large as an int, whose last index has no float of its own.
	    {1.0f, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max() - 1},
	    // Nothing to choose from.
	    {0.7f, 1, 0},
	    {0.7f, 0, 0},
	    {0.7f, -3, 0},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(std::to_string(c.position) + " of " + std::to_string(c.count));
		EXPECT_EQ(PositionToIndex(c.position, c.count), c.index);
	}
}

TEST(IndexFunctions, FrameCountsFromSkinsAreHeldBetweenOneAndTheLargestImageSide)
{
	struct SCase
	{
		int32_t count;
		int32_t held;
	} const cases[] = {
	    {0, 1},         {-3, 1},        {std::numeric_limits<int32_t>::min(), 1},     {1, 1}, {64, 64},
	    {32767, 32767}, {32768, 32767}, {std::numeric_limits<int32_t>::max(), 32767},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.count);
		EXPECT_EQ(ClampImagesCount(c.count), c.held);
	}
}

TEST(IndexFunctions, APixelProductIsRoundedInDoubleTruncatedTowardZeroAndHeldToTheIntRange)
{
	struct SCase
	{
		float product;
		int32_t pixels;
	} const cases[] = {
	    {0.0f, 0},
	    {39.5f, 40},
	    {2.4999998f, 2},
	    // In single precision the sum would round up to 1.
	    {0.49999997f, 0},
	    // Truncated toward zero after the half is added.
	    {-0.7f, 0},
	    {-1.7f, -1},
	    {1e30f, std::numeric_limits<int32_t>::max()},
	    {-1e30f, std::numeric_limits<int32_t>::min()},
	    {std::numeric_limits<float>::infinity(), std::numeric_limits<int32_t>::max()},
	    {std::numeric_limits<float>::quiet_NaN(), 0},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.product);
		EXPECT_EQ(RoundPixelProduct(c.product), c.pixels);
	}
}

} // namespace
