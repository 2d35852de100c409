/*
 * Builds the gain-to-dB lookup table once as a function-local static: 2048 entries of TodB,
 * spanning gains from FromdB(-60) to FromdB(0).
 */
#include "Pellix/Audio/DSP/Algorithm/GainTodBTable.h"

#include "Pellix/Math/FunctionsLibrary.h"

namespace Pellix
{
namespace Audio
{
namespace DSP
{
namespace Algorithm
{

const CGainTodBTable& GetGainTodBTable()
{
	static const CGainTodBTable s_Table(2048, &Math::FunctionsLibrary::TodB,
	                                    Math::FunctionsLibrary::FromdB(-60.0f),
	                                    Math::FunctionsLibrary::FromdB(0.0f));
	return s_Table;
}

} // namespace Algorithm
} // namespace DSP
} // namespace Audio
} // namespace Pellix
