// Dynamic arrays that every list of the framework is written in, with their growth policies and
// element copiers. TNCDynamicVector forgets its contents when it reallocates; TDynamicVector keeps them.
#pragma once

#include <cstdint>
#include <cstring>

namespace Pellix
{
namespace Core
{
// Grows to 3/2 of the capacity (at least to the needed size) in multiples of 4; shrinks only below 2/3.
class CExpGrowthStrategy
{
public:
	int32_t GetNewCapacity(int32_t size, int32_t capacity) const
	{
		if (size > capacity)
		{
			// 64-bit intermediate so that a capacity near the int32 limit does not overflow.
			int64_t wanted = static_cast<int64_t>(capacity) * 3 / 2;
			if (wanted < size)
				wanted = size;
			wanted = (wanted + 3) / 4 * 4;
			return wanted > INT32_MAX ? size : static_cast<int32_t>(wanted);
		}
		if (size >= (2 * static_cast<int64_t>(capacity)) / 3)
			return capacity;
		return static_cast<int32_t>((static_cast<int64_t>(size) + 3) / 4 * 4);
	}
};

// Grows by at least the step; gives memory back only when the size falls more than a step below.
class CStepGrowthStrategy
{
public:
	explicit CStepGrowthStrategy(int32_t step = 1) : m_Step(step) {}

	int32_t GetNewCapacity(int32_t size, int32_t capacity) const
	{
		if (size > capacity)
		{
			const int64_t stepped = static_cast<int64_t>(capacity) + m_Step;
			return stepped > size && stepped <= INT32_MAX ? static_cast<int32_t>(stepped) : size;
		}
		return static_cast<int64_t>(size) < static_cast<int64_t>(capacity) - m_Step ? size : capacity;
	}

	int32_t GetStep() const { return m_Step; }

private:
	int32_t m_Step;
};

// Copies plain data in one block.
template <class T> class TMemoryCopier
{
public:
	static void Copy(T* destination, const T* source, int32_t count)
	{
		if (count > 0)
			std::memcpy(static_cast<void*>(destination), static_cast<const void*>(source),
			            static_cast<size_t>(count) * sizeof(T));
	}
};

// Copies element by element with the assignment operator, in increasing index order.
template <class T> class TEqualOperatorCopier
{
public:
	static void Copy(T* destination, const T* source, int32_t count)
	{
		for (int32_t i = 0; i < count; ++i)
			destination[i] = source[i];
	}
};

template <class T, class G = CStepGrowthStrategy> class TNCDynamicVector
{
public:
	TNCDynamicVector() : m_Data(nullptr), m_Size(0), m_Capacity(0), m_Growth() {}

	explicit TNCDynamicVector(int32_t count) : m_Data(nullptr), m_Size(0), m_Capacity(0), m_Growth()
	{
		if (count > 0)
		{
			m_Data = new T[count];
			m_Size = count;
			m_Capacity = count;
		}
	}

	TNCDynamicVector(const TNCDynamicVector&) = delete;
	TNCDynamicVector& operator=(const TNCDynamicVector&) = delete;

	virtual ~TNCDynamicVector() { Release(); }

	// Sets the number of elements in use. When the storage is reallocated the contents are lost.
	virtual void SetSize(int32_t size, bool allowShrink = true)
	{
		if (size < 0)
			size = 0;
		int32_t capacity = 0;
		if (NeedsReallocation(size, allowShrink, capacity))
		{
			T* fresh = capacity > 0 ? new T[capacity] : nullptr;
			delete[] m_Data;
			m_Data = fresh;
			m_Capacity = capacity;
		}
		m_Size = size;
	}

	int32_t GetSize() const { return m_Size; }
	int32_t GetCapacity() const { return m_Capacity; }
	T* GetData() { return m_Data; }
	const T* GetData() const { return m_Data; }
	T& operator[](int32_t index) { return m_Data[index]; }
	const T& operator[](int32_t index) const { return m_Data[index]; }

	// Takes ownership of an array created with array new; size and capacity both become count.
	void AttachData(T* data, int32_t count)
	{
		if (data && data == m_Data)
		{
			m_Size = count;
			m_Capacity = count;
			return;
		}
		Release();
		if (data)
		{
			m_Data = data;
			m_Size = count;
			m_Capacity = count;
		}
	}

	// Hands the array over to the caller (array delete); the vector is left empty without storage.
	T* DetachData()
	{
		T* data = m_Data;
		m_Data = nullptr;
		m_Size = 0;
		m_Capacity = 0;
		return data;
	}

protected:
	// True when the policy asks for a new array; capacity receives its size.
	bool NeedsReallocation(int32_t size, bool allowShrink, int32_t& capacity) const
	{
		capacity = m_Growth.GetNewCapacity(size, m_Capacity);
		return capacity > m_Capacity || (capacity < m_Capacity && allowShrink);
	}

	void Release()
	{
		delete[] m_Data;
		m_Data = nullptr;
		m_Size = 0;
		m_Capacity = 0;
	}

	T* m_Data;
	int32_t m_Size;
	int32_t m_Capacity;
	G m_Growth;
};

template <class T, class G = CStepGrowthStrategy, class C = TEqualOperatorCopier<T>>
class TDynamicVector : public TNCDynamicVector<T, G>
{
	typedef TNCDynamicVector<T, G> Base;

public:
	TDynamicVector() {}
	explicit TDynamicVector(int32_t count) : Base(count) {}

	TDynamicVector(const TDynamicVector& other) : Base(other.m_Size)
	{
		C::Copy(this->m_Data, other.m_Data, other.m_Size);
	}

	TDynamicVector& operator=(const TDynamicVector& other)
	{
		if (this != &other)
		{
			Base::SetSize(other.m_Size, true);
			C::Copy(this->m_Data, other.m_Data, other.m_Size);
		}
		return *this;
	}

	// Sets the number of elements in use, keeping the first min(old size, new capacity) elements.
	void SetSize(int32_t size, bool allowShrink = true) override
	{
		if (size < 0)
			size = 0;
		int32_t capacity = 0;
		if (this->NeedsReallocation(size, allowShrink, capacity))
		{
			T* fresh = capacity > 0 ? new T[capacity] : nullptr;
			const int32_t kept = this->m_Size < capacity ? this->m_Size : capacity;
			try
			{
				C::Copy(fresh, this->m_Data, kept);
			}
			catch (...)
			{
				// An element's assignment ran out of memory: the old array stays in place.
				delete[] fresh;
				throw;
			}
			delete[] this->m_Data;
			this->m_Data = fresh;
			this->m_Capacity = capacity;
		}
		this->m_Size = size;
	}
};
} // namespace Core
} // namespace Pellix
