// Any number of functions of one variable evaluated at the same x, their values folded from left to
// right with a library function: sums of links, the product of the equalizer's band responses.
#pragma once

#include "Pellix/Math/FunctionsLibrary.h"
#include "Pellix/Math/IFunction.h"
#include "Pellix/Math/TNFunctionsAggregate.h"

namespace Pellix
{
namespace Math
{

template <float (*F)(float, float)> class TFunctionsOperation : public TNFunctionsAggregate<IFunction>
{
public:
	static const char* const s_ClassID;
	static const char* GetStaticClassID() { return s_ClassID; }

	// count empty entries, filled with SetFunction; owns 1: the operation deletes its entries.
	explicit TFunctionsOperation(int count = 0, int owns = 0) : TNFunctionsAggregate<IFunction>(count, owns)
	{
	}

	const char* GetClassID() const override { return s_ClassID; }

	// The fold starts from entry 0 itself, not from a neutral value, so a difference is e0 - e1 - e2;
	// a null entry 0 starts it at 0, later null entries are skipped, no entries give 0.
	float Evaluate(float x) const override
	{
		const int count = m_Entries.GetSize();
		if (count == 0)
			return 0.0f;
		float value = m_Entries[0] != nullptr ? m_Entries[0]->Evaluate(x) : 0.0f;
		for (int i = 1; i < count; ++i)
		{
			if (const IFunction* function = m_Entries[i])
				value = F(value, function->Evaluate(x));
		}
		return value;
	}

	IFunction* Clone() const override { return CloneOperation(); }
	TNFunctionsAggregate<IFunction>* CloneAggregate() const override { return CloneOperation(); }

private:
	TFunctionsOperation* CloneOperation() const
	{
		auto* copy = new TFunctionsOperation(0, 1);
		this->CloneEntriesInto(*copy);
		return copy;
	}
};

template <> const char* const TFunctionsOperation<&FunctionsLibrary::Sum>::s_ClassID;
template <> const char* const TFunctionsOperation<&FunctionsLibrary::Difference>::s_ClassID;
template <> const char* const TFunctionsOperation<&FunctionsLibrary::Product>::s_ClassID;
template <> const char* const TFunctionsOperation<&FunctionsLibrary::Division>::s_ClassID;

typedef TFunctionsOperation<&FunctionsLibrary::Sum> CFunctionsSum;
typedef TFunctionsOperation<&FunctionsLibrary::Difference> CFunctionsDifference;
typedef TFunctionsOperation<&FunctionsLibrary::Product> CFunctionsProduct;
typedef TFunctionsOperation<&FunctionsLibrary::Division> CFunctionsDivision;

} // namespace Math
} // namespace Pellix
