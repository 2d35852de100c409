// The value a cross-thread parameter proxy keeps: one float, read on one thread while another writes it.
#pragma once

#include <atomic>
#include <cmath>

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

class CParamFloatValueHolder
{
public:
	CParamFloatValueHolder() : m_Value(0.0f) {}
	CParamFloatValueHolder(const CParamFloatValueHolder&) = delete;
	CParamFloatValueHolder& operator=(const CParamFloatValueHolder&) = delete;

	float GetValue() const { return m_Value.load(); }
	void SetValue(float value) { m_Value.store(value); }
	// Two NaNs are equal here: a source that keeps NaN must not be taken for one that keeps changing.
	bool Equals(float value) const { return Same(m_Value.load(), value); }

	static bool Same(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

private:
	std::atomic<float> m_Value;
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
