// Stands for a function of two variables that is chosen later: forwards to one held binary function
// that can be replaced. Parametrized formulas put it where a binary function is bound by name.
#pragma once

#include "Pellix/Core/TOwnership.h"
#include "Pellix/Math/IBinaryFunction.h"

namespace Pellix
{
namespace Math
{

class CBinaryFunctionProxy : public virtual IBinaryFunction
{
public:
	static constexpr const char s_ClassID[] = "{3F409A8F-20F5-4531-80DA-99441215C125}";
	static const char* GetStaticClassID() { return s_ClassID; }

	// A null function holds the shared Average instead, not owned (ownership 1 = owned).
	explicit CBinaryFunctionProxy(const IBinaryFunction* function = nullptr, int ownership = 0);
	CBinaryFunctionProxy(const CBinaryFunctionProxy&) = delete;
	CBinaryFunctionProxy& operator=(const CBinaryFunctionProxy&) = delete;

	bool Serialize(Serialization::IWriteDataStream& stream) const override;
	const char* GetClassID() const override { return s_ClassID; }
	float Evaluate(float x, float y) const override { return m_Function->Evaluate(x, y); }
	IBinaryFunction* Clone() const override;
	bool DeSerialize(const Serialization::IReadDataStream& stream) override;

	// Releases the current function (deleting it when owned) unless it is the same object, which then
	// only takes the new ownership. A null function holds the shared Average, not owned.
	void SetFunction(const IBinaryFunction* function, int ownership);
	const IBinaryFunction* GetFunction() const { return m_Function.Get(); }
	int GetOwnership() const { return m_Function.GetOwnership(); }

private:
	Core::TOwnershipWithClone<const IBinaryFunction> m_Function;
};

} // namespace Math
} // namespace Pellix
