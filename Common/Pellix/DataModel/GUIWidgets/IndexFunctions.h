// The index arithmetic every data-model widget shares: which frame of a film strip, image of a set,
// item of a list or pixel of an extent a normalised position selects, and how many frames a strip
// read from a skin may have.
#pragma once

#include <cstdint>

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

// The image loader refuses sides above this, so a strip of more frames could only hold empty ones.
const int32_t kMaxImagesCount = 32767;

// A frame count from a skin held to 1..kMaxImagesCount.
int32_t ClampImagesCount(int32_t count);

// The integer part of position × (count − 1) + 0.5, in single precision, held to [0, count − 1]:
// positions outside [0, 1] select the first or the last index, NaN the first. A count below 2 gives 0.
int32_t PositionToIndex(float position, int32_t count);

// A pixel count from a length × position product taken in single precision: 0.5 added in double
// precision, then truncated toward zero (so 0.49999997 gives 0, and −0.7 gives 0), held to the int
// range; NaN gives 0.
int32_t RoundPixelProduct(float product);

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
