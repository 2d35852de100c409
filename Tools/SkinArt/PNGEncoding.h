// Encodes the generator's images as PNG with settings fixed in the code (no time, text or gamma
// chunks, one compression level and filter choice), so that the same pixels always give the same bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace Tools
{
namespace SkinArt
{

// An 8-bit RGBA PNG from bytes R, G, B, A per pixel; empty when the sizes do not match the bytes or
// libpng fails.
std::vector<uint8_t> EncodePNG(int width, int height, const std::vector<uint8_t>& rgba);

} // namespace SkinArt
} // namespace Tools
