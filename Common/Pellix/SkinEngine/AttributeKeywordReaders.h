// The keyword attributes that the MODEL reader and the skin widget handlers share: a parameter's
// type and a response curve, read the same way everywhere (exact, case-sensitive words).
#pragma once

#include "Pellix/Containers/INamedAttributes.h"
#include "Pellix/DataModel/Objects/EParamValueCurve.h"

namespace Pellix
{
namespace SkinEngine
{

// "boolean" 0, "integer" and "enumeration" 1, anything else or absent 2 (real).
int ReadParamTypeAttribute(const Containers::IConstNamedAttributes& attributes, const char* name);
// "exp", "log", "exp1", "log1", "exp2", "log2", "exp3", "log3", "square", "square_root"; anything
// else or absent is linear.
DataModel::Objects::EParamValueCurve
ReadResponseCurveAttribute(const Containers::IConstNamedAttributes& attributes, const char* name);

} // namespace SkinEngine
} // namespace Pellix
