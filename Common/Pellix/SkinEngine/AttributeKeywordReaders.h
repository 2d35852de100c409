// The keyword attributes that the MODEL reader and the skin widget handlers share: a parameter's
// type, a response curve, the pen of grid and curve lines and the drawing of 3-D surfaces, read the
// same way everywhere (exact, case-sensitive words).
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
// "dash" 1, "dot" 2, "dash_dot" 3, "dash_dot_dot" 4; anything else or absent 0 (solid).
int ReadPenStyleAttribute(const Containers::IConstNamedAttributes& attributes, const char* name);
// prefix + "draw_style" (null prefix: none): "points" 0, "wireframe" 1; anything else or absent 2
// (solid).
int ReadDrawStyleAttribute(const Containers::IConstNamedAttributes& attributes, const char* prefix);

} // namespace SkinEngine
} // namespace Pellix
