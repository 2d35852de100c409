// The five ways from a formula text of a skin or model to a function object. Each call parses the
// text, builds the tree and returns a new object owned by the caller, or null when the text does not
// compile. Nothing is printed: the caller reports the failure in its own message log.
#pragma once

#include "Pellix/Math/IBinaryFunction.h"
#include "Pellix/Math/IConstant.h"
#include "Pellix/Math/IFunction.h"
#include "Pellix/Math/TIParametrizedFunction.h"

// Numbers, "pi", operators and the built-in functions; no variable, no other name.
Pellix::Math::IConstant* CompileConstantFormula(const char* text);
// The same plus the variable (a null name is the empty name, which nothing can refer to).
Pellix::Math::IFunction* CompileFunctionFormula(const char* text, const char* variableName);

// Every other name becomes a parameter, bound later through the returned object.
Pellix::Math::TIParametrizedFunction<Pellix::Math::IConstant>*
CompileParametrizedConstantFormula(const char* text);
Pellix::Math::TIParametrizedFunction<Pellix::Math::IFunction>*
CompileParametrizedFunctionFormula(const char* text, const char* variableName);
Pellix::Math::TIParametrizedFunction<Pellix::Math::IBinaryFunction>*
CompileParametrizedBinaryFunctionFormula(const char* text, const char* xName, const char* yName);
