// A chain of functions of one variable, entry 0 applied first: f2(f1(f0(x))). Formulas use it for
// functions of one argument; the equalizer builds its response curves from it.
#pragma once

#include "Pellix/Math/IFunction.h"
#include "Pellix/Math/TNFunctionsAggregate.h"

namespace Pellix
{
namespace Math
{

class CFunctionsComposition : public TNFunctionsAggregate<IFunction>
{
public:
	static constexpr const char s_ClassID[] = "{C6B18AB7-10C4-46c3-975E-91255060ECA9}";
	static const char* GetStaticClassID() { return s_ClassID; }

	// count empty entries, filled with SetFunction; owns 1: the composition deletes its entries.
	explicit CFunctionsComposition(int count = 0, int owns = 0) : TNFunctionsAggregate<IFunction>(count, owns)
	{
	}

	const char* GetClassID() const override { return s_ClassID; }
	// Null entries are skipped; no entries give x.
	float Evaluate(float x) const override
	{
		const int count = m_Entries.GetSize();
		for (int i = 0; i < count; ++i)
		{
			if (const IFunction* function = m_Entries[i])
				x = function->Evaluate(x);
		}
		return x;
	}
	IFunction* Clone() const override { return CloneComposition(); }
	TNFunctionsAggregate<IFunction>* CloneAggregate() const override { return CloneComposition(); }

private:
	CFunctionsComposition* CloneComposition() const;
};

} // namespace Math
} // namespace Pellix
