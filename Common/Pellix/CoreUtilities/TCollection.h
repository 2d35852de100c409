// A fixed-size collection that owns its elements (each allocated on its own) and presents them
// through a vector interface of T.
#pragma once

#include "Pellix/Containers/IVector.h"

namespace Pellix
{
namespace CoreUtilities
{

template <class C, class T, class VectorInterface = Containers::IVector<T>>
class TCollection : public virtual VectorInterface
{
public:
	// count elements: copies of records[0 .. count - 1] when records is given, else default ones.
	// A negative count gives an empty collection.
	explicit TCollection(int count = 0, const C* records = nullptr) : m_Elements(nullptr), m_Count(0)
	{
		if (count <= 0)
			return;
		m_Elements = new C*[count]();
		try
		{
			for (; m_Count < count; ++m_Count)
				m_Elements[m_Count] = records != nullptr ? new C(records[m_Count]) : new C();
		}
		catch (...)
		{
			Release();
			throw;
		}
	}

	TCollection(const TCollection&) = delete;
	TCollection& operator=(const TCollection&) = delete;

	~TCollection() override { Release(); }

	int GetCount() const override { return m_Count; }
	const T& GetAt(int index) const override { return *m_Elements[index]; }
	T& GetAt(int index) override { return *m_Elements[index]; }

private:
	void Release()
	{
		for (int i = 0; i < m_Count; ++i)
			delete m_Elements[i];
		delete[] m_Elements;
		m_Elements = nullptr;
		m_Count = 0;
	}

	C** m_Elements;
	int m_Count;
};

} // namespace CoreUtilities
} // namespace Pellix
