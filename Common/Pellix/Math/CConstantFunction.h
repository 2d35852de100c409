// A function of one variable that ignores its argument: the flat curve of the system (the gain
// filter's responses, default curves) and the placeholder of a named constant in a formula of x.
#pragma once

#include "Pellix/Math/IFunction.h"

namespace Pellix
{
namespace Math
{

class CConstantFunction : public virtual IFunction
{
public:
	static constexpr const char s_ClassID[] = "{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}";
	static const char* GetStaticClassID() { return s_ClassID; }

	explicit CConstantFunction(float value = 0.0f) : m_Value(value) {}

	bool Serialize(Serialization::IWriteDataStream& stream) const override;
	const char* GetClassID() const override { return s_ClassID; }
	float Evaluate(float) const override { return m_Value; }
	IFunction* Clone() const override { return new CConstantFunction(m_Value); }
	bool DeSerialize(const Serialization::IReadDataStream& stream) override;

	float GetValue() const { return m_Value; }
	// Returns the value stored.
	float SetValue(float value) { return m_Value = value; }

private:
	float m_Value;
};

} // namespace Math
} // namespace Pellix
