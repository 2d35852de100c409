// Random numbers for random presets, drawn from the C library's shared generator.
#pragma once

namespace Pellix
{
namespace GUI
{

// Seeds the generator from the processor clock, reseeds it with its first draw and drops between 0
// and 9 further draws.
void SeedRandomGenerator();
// min + r × ((max − min) × 2^−31) in single precision, r being the next draw: a value from min to max
// (max itself when r rounds up to 2^31).
float RandomFloatInRange(float min, float max);

} // namespace GUI
} // namespace Pellix
