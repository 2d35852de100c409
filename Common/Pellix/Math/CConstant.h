// A constant value: literals, "pi", "true" and "false" of formulas without variable, and the
// placeholder of a named constant parameter.
#pragma once

#include "Pellix/Math/IConstant.h"

namespace Pellix
{
namespace Math
{

class CConstant : public virtual IConstant
{
public:
	static constexpr const char s_ClassID[] = "{8794ACBA-1CC8-4ab8-902F-3A2C352E66CE}";
	static const char* GetStaticClassID() { return s_ClassID; }

	explicit CConstant(float value = 0.0f) : m_Value(value) {}

	bool Serialize(Serialization::IWriteDataStream& stream) const override;
	const char* GetClassID() const override { return s_ClassID; }
	float GetValue() const override { return m_Value; }
	IConstant* Clone() const override { return new CConstant(m_Value); }
	bool DeSerialize(const Serialization::IReadDataStream& stream) override;

	void SetValue(float value) { m_Value = value; }

private:
	float m_Value;
};

} // namespace Math
} // namespace Pellix
