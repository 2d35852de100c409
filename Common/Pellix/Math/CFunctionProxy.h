// Stands for a function of one variable that is chosen later: forwards to one held function that can
// be replaced. Parametrized formulas put it where a function is bound by name.
#pragma once

#include "Pellix/Core/TOwnership.h"
#include "Pellix/Math/IFunction.h"

namespace Pellix
{
namespace Math
{

class CFunctionProxy : public virtual IFunction
{
public:
	static constexpr const char s_ClassID[] = "{709DCE8B-8C2B-44c4-AF00-EF02D7F53121}";
	static const char* GetStaticClassID() { return s_ClassID; }

	// A null function holds the shared Identity instead, not owned (ownership 1 = owned).
	explicit CFunctionProxy(const IFunction* function = nullptr, int ownership = 0);
	CFunctionProxy(const CFunctionProxy&) = delete;
	CFunctionProxy& operator=(const CFunctionProxy&) = delete;

	bool Serialize(Serialization::IWriteDataStream& stream) const override;
	const char* GetClassID() const override { return s_ClassID; }
	float Evaluate(float x) const override { return m_Function->Evaluate(x); }
	IFunction* Clone() const override;
	bool DeSerialize(const Serialization::IReadDataStream& stream) override;

	// Releases the current function (deleting it when owned) unless it is the same object, which then
	// only takes the new ownership. A null function holds the shared Identity, not owned.
	void SetFunction(const IFunction* function, int ownership);
	const IFunction* GetFunction() const { return m_Function.Get(); }
	int GetOwnership() const { return m_Function.GetOwnership(); }

private:
	Core::TOwnershipWithClone<const IFunction> m_Function;
};

} // namespace Math
} // namespace Pellix
