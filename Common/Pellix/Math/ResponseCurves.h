// The response curves of parameters, links, viewers and MIDI mappings: each kind gives a function from
// normalized position to normalized value and its inverse, both shared library instances.
#pragma once

#include "Pellix/DataModel/Objects/EParamValueCurve.h"
#include "Pellix/Math/IFunction.h"

namespace Pellix
{
namespace Math
{

// Always writes both outputs; an unknown kind (negative ones included) gives the identity pair. The
// functions are shared: never delete them, clone them to own one. Allocates nothing once
// PrepareResponseCurveFunctions has run.
void GetResponseCurveFunctions(DataModel::Objects::EParamValueCurve kind, const IFunction*& function,
                               const IFunction*& inverse);

// Builds every shared function the kinds use, so that a later mapping on the audio thread never
// constructs one. Also run while the library loads.
void PrepareResponseCurveFunctions();

} // namespace Math
} // namespace Pellix
