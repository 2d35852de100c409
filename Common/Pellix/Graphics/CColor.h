// The colour of the drawing code: three bytes R, G, B. Alpha is never part of a colour; operations
// that blend take it apart as a byte.
#pragma once

#include <cstdint>

namespace Pellix
{
namespace Graphics
{

class CColor
{
public:
	CColor() = default;
	CColor(uint8_t red, uint8_t green, uint8_t blue) : r(red), g(green), b(blue) {}

	// R + G·256 + B·65536: painters compare colours by this number before invalidating.
	uint32_t GetNumber() const { return uint32_t{r} | (uint32_t{g} << 8) | (uint32_t{b} << 16); }
	bool operator==(const CColor& other) const { return GetNumber() == other.GetNumber(); }
	bool operator!=(const CColor& other) const { return !(*this == other); }

	uint8_t r = 0;
	uint8_t g = 0;
	uint8_t b = 0;
};

} // namespace Graphics
} // namespace Pellix
