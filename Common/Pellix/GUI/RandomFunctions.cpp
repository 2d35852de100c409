/*
 * Seeding and drawing share the C library's single rand state, so one SeedRandomGenerator call
 * changes every later RandomFloatInRange result.
 */
#include "Pellix/GUI/RandomFunctions.h"

#include <cstdlib>
#include <ctime>

namespace Pellix
{
namespace GUI
{

void SeedRandomGenerator()
{
	std::srand(static_cast<unsigned int>(std::clock()));
	std::srand(static_cast<unsigned int>(std::rand()));
	const int dropped = std::rand() % 10;
	for (int i = 0; i < dropped; ++i)
		std::rand();
}

float RandomFloatInRange(float min, float max)
{
	// 2^-31: the generator's range is 0 to 2^31 - 1.
	const float scale = 4.656612873077392578125e-10f;
	const float draw = static_cast<float>(std::rand());
	// Example: min 2, max 4 and a draw of 2^30 give 2 + 2^30 × (2 × 2^-31) = 3.
	return min + draw * ((max - min) * scale);
}

} // namespace GUI
} // namespace Pellix
