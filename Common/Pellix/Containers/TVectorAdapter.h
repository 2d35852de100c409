// A window on another vector (a start index and a count, -1 meaning the whole source) whose elements
// are converted to another interface type. The source is not owned.
#pragma once

#include "Pellix/Containers/IVector.h"

namespace Pellix
{
namespace Containers
{

// T seen as U through the implicit reference conversion (a derived interface as its base).
template <class T, class U> struct TIdentityConverter
{
	static const U& ToConstRef(const T& element) { return element; }
	static U& ToRef(T& element) { return element; }
};

template <class T, class U, class SourceVector = IConstVector<T>, class Converter = TIdentityConverter<T, U>>
class TConstVectorAdapter : public virtual IConstVector<U>
{
public:
	explicit TConstVectorAdapter(const SourceVector* source = nullptr, int start = 0, int count = -1)
	    : m_Source(source), m_Start(start), m_Count(count)
	{
	}

	int GetCount() const override
	{
		if (m_Count != -1)
			return m_Count;
		return m_Source != nullptr ? m_Source->GetCount() : 0;
	}
	const U& GetAt(int index) const override
	{
		return Converter::ToConstRef(m_Source->GetAt(index + m_Start));
	}

protected:
	const SourceVector* m_Source;
	int m_Start;
	int m_Count;
};

template <class T, class U, class SourceVector = IVector<T>, class Converter = TIdentityConverter<T, U>>
class TVectorAdapter : public TConstVectorAdapter<T, U, SourceVector, Converter>, public virtual IVector<U>
{
	typedef TConstVectorAdapter<T, U, SourceVector, Converter> Base;

public:
	explicit TVectorAdapter(SourceVector* source = nullptr, int start = 0, int count = -1)
	    : Base(source, start, count), m_MutableSource(source)
	{
	}

	int GetCount() const override { return Base::GetCount(); }
	const U& GetAt(int index) const override { return Base::GetAt(index); }
	U& GetAt(int index) override { return Converter::ToRef(m_MutableSource->GetAt(index + this->m_Start)); }

private:
	SourceVector* m_MutableSource;
};

} // namespace Containers
} // namespace Pellix
