// A pointer with an ownership mode: the holder deletes its object only when it owns it (mode 1).
// TOwnershipWithClone can be copied as a value, each copy owning a clone of the object.
#pragma once

#include "Pellix/Core/IDestroy.h"

#include <type_traits>
#include <utility>

namespace Pellix
{
namespace Core
{

template <class T> class TOwnership : public virtual IVoid
{
public:
	enum
	{
		kBorrowed = 0,
		kOwned = 1
	};

	TOwnership() : m_Object(nullptr), m_Ownership(kOwned) {}
	// Any mode other than 1 borrows the object.
	explicit TOwnership(T* object, int ownership = kOwned) : m_Object(object), m_Ownership(ownership) {}

	// A plain copy would delete the object twice; ownership moves instead.
	TOwnership(const TOwnership&) = delete;
	TOwnership& operator=(const TOwnership&) = delete;
	TOwnership(TOwnership&& other) noexcept : m_Object(other.m_Object), m_Ownership(other.m_Ownership)
	{
		other.m_Object = nullptr;
		other.m_Ownership = kOwned;
	}
	TOwnership& operator=(TOwnership&& other) noexcept
	{
		if (this != &other)
		{
			Reset();
			m_Object = other.m_Object;
			m_Ownership = other.m_Ownership;
			other.m_Object = nullptr;
			other.m_Ownership = kOwned;
		}
		return *this;
	}

	~TOwnership() override { Reset(); }

	void* GetPointer() override { return const_cast<void*>(static_cast<const void*>(m_Object)); }
	const void* GetConstPointer() const override { return m_Object; }

	T* Get() const { return m_Object; }
	T* operator->() const { return m_Object; }
	T& operator*() const { return *m_Object; }
	int GetOwnership() const { return m_Ownership; }
	bool IsOwned() const { return m_Ownership == kOwned; }

	// Releases the current object (deleting it when owned), then holds the new one with its mode.
	// Storing the pointer already held keeps it alive and only changes the mode.
	void Set(T* object, int ownership)
	{
		if (object != m_Object)
			Reset();
		m_Object = object;
		m_Ownership = ownership;
	}

	// Deletes the object when owned; the holder is left empty and in owned mode.
	void Reset()
	{
		T* object = m_Object;
		const int ownership = m_Ownership;
		m_Object = nullptr;
		m_Ownership = kOwned;
		if (object != nullptr && ownership == kOwned)
			Destroy(object);
	}

	// Hands the object over without deleting it; the holder is left empty and in owned mode.
	T* Detach()
	{
		T* object = m_Object;
		m_Object = nullptr;
		m_Ownership = kOwned;
		return object;
	}

protected:
	// Raw memory blocks (bytes, samples) are arrays from new[]; objects are deleted through their
	// virtual destructor.
	static void Destroy(T* object)
	{
		if constexpr (std::is_arithmetic<std::remove_cv_t<T>>::value)
			delete[] object;
		else
			delete object;
	}

	T* m_Object;
	int m_Ownership;
};

template <class T> class TOwnershipWithClone : public TOwnership<T>
{
public:
	TOwnershipWithClone() {}
	explicit TOwnershipWithClone(T* object, int ownership = TOwnership<T>::kOwned)
	    : TOwnership<T>(object, ownership)
	{
	}

	// Copies never share an object, so holders of these can be copied as values.
	TOwnershipWithClone(const TOwnershipWithClone& other)
	    : TOwnership<T>(CloneOf(other.m_Object), TOwnership<T>::kOwned)
	{
	}
	TOwnershipWithClone& operator=(const TOwnershipWithClone& other)
	{
		if (this != &other)
			this->Set(CloneOf(other.m_Object), TOwnership<T>::kOwned);
		return *this;
	}
	TOwnershipWithClone(TOwnershipWithClone&& other) noexcept : TOwnership<T>(std::move(other)) {}
	TOwnershipWithClone& operator=(TOwnershipWithClone&& other) noexcept
	{
		TOwnership<T>::operator=(std::move(other));
		return *this;
	}

private:
	static T* CloneOf(const T* object) { return object != nullptr ? object->Clone() : nullptr; }
};

} // namespace Core
} // namespace Pellix
