// The process-wide table that turns a linear gain into dB for the published readings of the dynamics
// processors (gains 0.001 to 1 give -60 to 0 dB; lower gains and NaN read -60, higher ones 0).
#pragma once

#include "Pellix/Core/TLookupTable.h"

namespace Pellix
{
namespace Audio
{
namespace DSP
{
namespace Algorithm
{

typedef Core::TLookupTable<float, Core::TLinearInterpolator<float, float>> CGainTodBTable;

// Built on first use (thread-safe), destroyed at exit.
const CGainTodBTable& GetGainTodBTable();

} // namespace Algorithm
} // namespace DSP
} // namespace Audio
} // namespace Pellix
