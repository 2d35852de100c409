// One read-only list of functions made of two: the first list's entries, then the second's. The
// stereo and mid/side adapters expose their two channels' output curves through it.
#pragma once

#include "Pellix/Containers/IValueVector.h"
#include "Pellix/Math/IFunction.h"

namespace Pellix
{
namespace Math
{

class CConstFunctionValuesMux : public Containers::IConstValueVector<const IFunction&>
{
public:
	typedef Containers::IConstValueVector<const IFunction&> ISource;

	// Neither source is owned; both must outlive the mux.
	CConstFunctionValuesMux(const ISource* first, const ISource* second) : m_First(first), m_Second(second) {}

	void SetSources(const ISource* first, const ISource* second)
	{
		m_First = first;
		m_Second = second;
	}

	// Asked of the sources at every call, so the mux follows their changes.
	int GetCount() const override { return m_First->GetCount() + m_Second->GetCount(); }

	// For 0 <= index < GetCount().
	const IFunction& GetValue(int index) const override
	{
		const int firstCount = m_First->GetCount();
		return index < firstCount ? m_First->GetValue(index) : m_Second->GetValue(index - firstCount);
	}

private:
	const ISource* m_First;
	const ISource* m_Second;
};

} // namespace Math
} // namespace Pellix
