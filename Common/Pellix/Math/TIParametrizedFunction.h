// A compiled formula whose free names are parameters: the built function (a constant, a function of
// one or of two variables) plus the names, bound later to values, functions or binary functions.
#pragma once

#include "Pellix/Containers/IIterator.h"
#include "Pellix/Math/IBinaryFunction.h"
#include "Pellix/Math/IFunction.h"

namespace Pellix
{
namespace Math
{

// T is IConstant, IFunction or IBinaryFunction. Binding, listing and evaluating one object must not
// overlap; the object takes no locks.
template <class T> class TIParametrizedFunction
{
public:
	// The built function, owned by this object and the same for its whole life. It reads the current
	// bindings whenever it is evaluated.
	virtual T* GetFunction() const = 0;

	// Each returns true when the name has at least one place of its kind, all of which now hold the
	// value (or one shared copy of the function); false for a null or unknown name.
	virtual bool SetConstantParameter(const char* name, float value) = 0;
	virtual bool SetFunctionParameter(const char* name, const IFunction& function) = 0;
	virtual bool SetBinaryFunctionParameter(const char* name, const IBinaryFunction& function) = 0;

	// New iterators over the distinct names of one kind, deleted by the caller. They start at their
	// end: call First before reading. The names live as long as this object.
	virtual Containers::IConstValueIterator<const char*>* CreateConstantParameterIterator() const = 0;
	virtual Containers::IConstValueIterator<const char*>* CreateFunctionParameterIterator() const = 0;
	virtual Containers::IConstValueIterator<const char*>* CreateBinaryFunctionParameterIterator() const = 0;

	virtual ~TIParametrizedFunction() {}
};

} // namespace Math
} // namespace Pellix
