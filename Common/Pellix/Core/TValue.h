// Observable values: a typed value with a value-changed event that fires when SetValue really
// changes it. Parameters, widget states, texts, curves and surfaces of the system are such values.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Math/IBinaryFunction.h"
#include "Pellix/Math/IFunction.h"

#include <cassert>
#include <cstring>
#include <type_traits>

namespace Pellix
{
namespace Core
{

class IValueChangedEventProvider
{
public:
	static const char* GetInterfaceID() { return "{DC3A7CEB-F679-4717-9E05-43AA308C0208}"; }

	// Watchers of a read-only value still add listeners, hence a non-const provider from a const value.
	virtual IEventProvider& GetValueChangedEvent() const = 0;
	virtual ~IValueChangedEventProvider() = default;
};

template <typename T> class TIConstValue : public virtual IValueChangedEventProvider
{
public:
	virtual T GetValue() const = 0;
};

template <typename T> class TIValue : public virtual TIConstValue<T>
{
public:
	virtual void SetValue(T value) = 0;
};

// How a value of type T is held, compared and copied. The default serves bool, integers and
// enumerations: held by value, changed when unequal.
template <typename T> struct TPlainValueTraits
{
	static_assert(!std::is_reference<T>::value, "no value storage for this reference type");
	typedef T Stored;
	typedef T Created;

	static Stored Store(T value) { return value; }
	static T Get(const Stored& stored) { return stored; }
	static bool Equals(const Stored& stored, T value) { return stored == value; }
	static Created Create(const Stored& stored) { return stored; }
	static void Free(Stored&) {}
};

// Float values change only on an ordered inequality: a NaN on either side counts as equal.
template <typename T> struct TValueTraits : TPlainValueTraits<T>
{
};

template <typename T> struct TFloatValueTraits : TPlainValueTraits<T>
{
	static bool Equals(const T& stored, T value) { return !(stored < value || stored > value); }
};

template <> struct TValueTraits<float> : TFloatValueTraits<float>
{
};

template <> struct TValueTraits<double> : TFloatValueTraits<double>
{
};

// Texts are held as an owned copy and compared by content; null is a value of its own.
template <> struct TValueTraits<const char*>
{
	typedef char* Stored;
	typedef char* Created;

	static Stored Store(const char* value)
	{
		if (value == nullptr)
			return nullptr;
		const std::size_t length = std::strlen(value);
		char* copy = new char[length + 1];
		std::memcpy(copy, value, length + 1);
		return copy;
	}
	static const char* Get(const Stored& stored) { return stored; }
	static bool Equals(const Stored& stored, const char* value)
	{
		if (stored == nullptr || value == nullptr)
			return stored == value;
		return std::strcmp(stored, value) == 0;
	}
	static Created Create(const Stored& stored) { return Store(stored); }
	static void Free(Stored& stored)
	{
		delete[] stored;
		stored = nullptr;
	}
};

// Functions are held as an owned clone; they are never compared, so every SetValue notifies.
template <typename F> struct TFunctionValueTraits
{
	typedef F* Stored;
	typedef F* Created;

	static Stored Store(const F& value) { return value.Clone(); }
	static const F& Get(const Stored& stored)
	{
		assert(stored != nullptr && "a function value is read before its first SetValue");
		return *stored;
	}
	static bool Equals(const Stored&, const F&) { return false; }
	// Null when no function was set yet.
	static Created Create(const Stored& stored) { return stored != nullptr ? stored->Clone() : nullptr; }
	static void Free(Stored& stored)
	{
		delete stored;
		stored = nullptr;
	}
};

template <> struct TValueTraits<const Math::IFunction&> : TFunctionValueTraits<Math::IFunction>
{
};

template <> struct TValueTraits<const Math::IBinaryFunction&> : TFunctionValueTraits<Math::IBinaryFunction>
{
};

// The value and its value-changed event. SetValue stores first and notifies after, so listeners
// reading GetValue see the new value. No lock: one thread at a time.
template <typename T, typename P = CEventProvider> class TValue : public virtual TIValue<T>
{
public:
	typedef TValueTraits<T> Traits;

	// Texts start null and functions unset; other types start at their zero value.
	TValue() : m_Value() {}
	explicit TValue(T initial) : m_Value(Traits::Store(initial)) {}
	TValue(const TValue&) = delete;
	TValue& operator=(const TValue&) = delete;
	~TValue() override { Traits::Free(m_Value); }

	IEventProvider& GetValueChangedEvent() const override { return m_ValueChangedEvent; }
	// A text stays valid until the next SetValue; a function must have been set before.
	T GetValue() const override { return Traits::Get(m_Value); }

	void SetValue(T value) override
	{
		if (Traits::Equals(m_Value, value))
			return;
		// Copy before freeing: the new value may be the held one itself.
		typename Traits::Stored copy = Traits::Store(value);
		Traits::Free(m_Value);
		m_Value = copy;
		m_ValueChangedEvent.Notify();
	}

	// Takes over a copy made elsewhere (what a value factory's CreateValue hands out) without copying
	// it again: the held value is freed and the new one kept. Nothing is compared, so the event fires
	// on every call, also for an equal text.
	void AdoptValue(typename Traits::Created value)
	{
		static_assert(std::is_same<typename Traits::Created, typename Traits::Stored>::value,
		              "an adopted copy is held as it is");
		// Adopting the held copy itself must not free it.
		if (!(value == m_Value))
			Traits::Free(m_Value);
		m_Value = value;
		m_ValueChangedEvent.Notify();
	}

private:
	typename Traits::Stored m_Value;
	mutable P m_ValueChangedEvent;
};

template <typename T> class TIConstValueFactory : public virtual IValueChangedEventProvider
{
public:
	// A new copy owned by the caller: an array copy of a text, a clone of a function.
	virtual typename TValueTraits<T>::Created CreateValue() const = 0;
};

template <typename T> class TIValueFactory : public virtual TIConstValueFactory<T>
{
public:
	virtual void SetValue(T value) = 0;
};

// Like TValue, but hands out copies instead of the held value.
template <typename T, typename P = CEventProvider> class TValueFactory : public virtual TIValueFactory<T>
{
public:
	typedef TValueTraits<T> Traits;

	TValueFactory() : m_Value() {}
	explicit TValueFactory(T initial) : m_Value(Traits::Store(initial)) {}
	TValueFactory(const TValueFactory&) = delete;
	TValueFactory& operator=(const TValueFactory&) = delete;
	~TValueFactory() override { Traits::Free(m_Value); }

	IEventProvider& GetValueChangedEvent() const override { return m_ValueChangedEvent; }
	// Null for a text that is null and for a function that was never set.
	typename Traits::Created CreateValue() const override { return Traits::Create(m_Value); }

	void SetValue(T value) override
	{
		if (Traits::Equals(m_Value, value))
			return;
		typename Traits::Stored copy = Traits::Store(value);
		Traits::Free(m_Value);
		m_Value = copy;
		m_ValueChangedEvent.Notify();
	}

private:
	typename Traits::Stored m_Value;
	mutable P m_ValueChangedEvent;
};

} // namespace Core
} // namespace Pellix
