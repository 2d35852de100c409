// Adapters that present standard containers (lists, hash maps) through the iterator and list
// interfaces. A converter turns a container position into a reference to the element interface,
// an accessor picks a value out of an element.
#pragma once

#include "Pellix/Containers/IConstList.h"
#include "Pellix/Containers/IIterator.h"

#include <iterator>

namespace Pellix
{
namespace Containers
{

// Containers of objects: the element itself seen as T.
template <class T> struct TPointerToRefConverter
{
	template <class Position> static const T& ToConstRef(const Position& position) { return *position; }
	template <class Position> static T& ToRef(const Position& position) { return *position; }
};

// Containers of TOwnership holders: the held object, not its holder.
template <class T> struct TOwnershipToRefConverter
{
	template <class Position> static const T& ToConstRef(const Position& position)
	{
		return *position->Get();
	}
	template <class Position> static T& ToRef(const Position& position) { return *position->Get(); }
};

// The key of a map entry.
template <class V> struct TStdPairFirstValueAccess
{
	template <class Entry> static V GetValue(const Entry& entry) { return entry.first; }
};

template <class V, class Container, class Accessor>
class TStdConstValueIterator : public virtual IConstValueIterator<V>
{
public:
	explicit TStdConstValueIterator(const Container& container)
	    : m_Container(&container), m_Position(container.end())
	{
	}

	bool IsEnd() const override { return m_Position == m_Container->end(); }
	void Reset() override { m_Position = m_Container->end(); }
	void First() override { m_Position = m_Container->begin(); }
	void Next() override { ++m_Position; }
	V GetValue() const override { return Accessor::GetValue(*m_Position); }

private:
	const Container* m_Container;
	typename Container::const_iterator m_Position;
};

template <class T, class Container, class Converter>
class TStdConstIterator : public virtual IConstIterator<T>
{
public:
	explicit TStdConstIterator(const Container& container)
	    : m_Container(&container), m_Position(container.end())
	{
	}

	bool IsEnd() const override { return m_Position == m_Container->end(); }
	void Reset() override { m_Position = m_Container->end(); }
	void First() override { m_Position = m_Container->begin(); }
	void Next() override { ++m_Position; }
	const T& GetCurrent() const override { return Converter::ToConstRef(m_Position); }

private:
	const Container* m_Container;
	typename Container::const_iterator m_Position;
};

template <class T, class Container, class Converter> class TStdIterator : public virtual IIterator<T>
{
public:
	explicit TStdIterator(Container& container) : m_Container(&container), m_Position(container.end()) {}

	bool IsEnd() const override { return m_Position == m_Container->end(); }
	void Reset() override { m_Position = m_Container->end(); }
	void First() override { m_Position = m_Container->begin(); }
	void Next() override { ++m_Position; }
	const T& GetCurrent() const override { return Converter::ToConstRef(m_Position); }
	T& GetCurrent() override { return Converter::ToRef(m_Position); }

protected:
	Container* m_Container;
	typename Container::iterator m_Position;
};

// Needs a container with bidirectional positions (a list).
template <class T, class Container, class Converter>
class TStd2WaysIterator : public TStdIterator<T, Container, Converter>, public virtual I2WaysIterator<T>
{
	typedef TStdIterator<T, Container, Converter> Base;

public:
	explicit TStd2WaysIterator(Container& container) : Base(container) {}

	bool IsEnd() const override { return Base::IsEnd(); }
	void Reset() override { Base::Reset(); }
	void First() override { Base::First(); }
	void Next() override { Base::Next(); }
	const T& GetCurrent() const override { return Base::GetCurrent(); }
	T& GetCurrent() override { return Base::GetCurrent(); }

	void Last() override
	{
		this->m_Position = this->m_Container->end();
		if (this->m_Position != this->m_Container->begin())
			--this->m_Position;
	}

	// From the first element the iterator goes to the end, not round to the last element.
	void Previous() override
	{
		if (this->m_Position == this->m_Container->begin())
			this->m_Position = this->m_Container->end();
		else
			--this->m_Position;
	}
};

template <class T, class List, class Converter> class TStdConstListAdapter : public virtual IConstList<T>
{
public:
	explicit TStdConstListAdapter(const List& list) : m_List(&list) {}

	int GetCount() const override { return static_cast<int>(std::distance(m_List->begin(), m_List->end())); }
	bool IsEmpty() const override { return m_List->empty(); }
	IConstIterator<T>* CreateIterator() const override
	{
		return new TStdConstIterator<T, List, Converter>(*m_List);
	}

private:
	const List* m_List;
};

} // namespace Containers
} // namespace Pellix
