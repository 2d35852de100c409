// A function of two variables that ignores both: literals in formulas of x and y, and the
// placeholder of a named constant there.
#pragma once

#include "Pellix/Math/IBinaryFunction.h"

namespace Pellix
{
namespace Math
{

class CConstantBinaryFunction : public virtual IBinaryFunction
{
public:
	static constexpr const char s_ClassID[] = "{D21815E0-885C-4996-B493-90E08E953055}";
	static const char* GetStaticClassID() { return s_ClassID; }

	explicit CConstantBinaryFunction(float value = 0.0f) : m_Value(value) {}

	bool Serialize(Serialization::IWriteDataStream& stream) const override;
	const char* GetClassID() const override { return s_ClassID; }
	float Evaluate(float, float) const override { return m_Value; }
	IBinaryFunction* Clone() const override { return new CConstantBinaryFunction(m_Value); }
	bool DeSerialize(const Serialization::IReadDataStream& stream) override;

	float GetValue() const { return m_Value; }
	void SetValue(float value) { m_Value = value; }

private:
	float m_Value;
};

} // namespace Math
} // namespace Pellix
