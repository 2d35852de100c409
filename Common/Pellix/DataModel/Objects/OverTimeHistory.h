// What the curve and the surface over time share: how many entries a history needs, how it changes
// its capacity without losing its newest entries, and the time axis they both show.
#pragma once

#include "Pellix/DataModel/Objects/IParamInfo.h"
#include "Pellix/Math/CSweptCurvesFunction.h"
#include "Pellix/Math/CSweptValues.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{
namespace OverTimeHistory
{

// One entry per period over the duration, at most the largest ring a history makes. Both are
// already limited (duration from 0, period from 1 ms).
unsigned int GetCapacity(int durationMs, int periodMs);

// A history empties itself when its capacity changes: the newest entries that fit are put back,
// oldest first. A capacity that rounds to the present one leaves the history alone.
void SetCapacityKeepingNewest(Math::CSweptValues& history, unsigned int capacity);
void SetCapacityKeepingNewest(Math::CSweptCurvesFunction& history, unsigned int capacity);

// The X axis of both objects: "time" in "s" from minus the duration to 0, default 0.
void SetTimeAxis(IParamInfo& axis, int durationMs);

} // namespace OverTimeHistory
} // namespace Objects
} // namespace DataModel
} // namespace Pellix
