// Iterators handed out by collections with new; the caller deletes them. A new iterator, and one
// after Reset, is at the end: call First before reading. GetValue, GetCurrent and Next are only
// called when IsEnd is false, and the collection must not change size while an iterator is in use.
#pragma once

namespace Pellix
{
namespace Containers
{

template <class V> class IConstValueIterator
{
public:
	virtual bool IsEnd() const = 0;
	virtual void Reset() = 0;
	virtual void First() = 0;
	virtual void Next() = 0;
	virtual V GetValue() const = 0;
	virtual ~IConstValueIterator() {}
};

template <class T> class IConstIterator
{
public:
	virtual bool IsEnd() const = 0;
	virtual void Reset() = 0;
	virtual void First() = 0;
	virtual void Next() = 0;
	virtual const T& GetCurrent() const = 0;
	virtual ~IConstIterator() {}
};

template <class T> class IIterator : public virtual IConstIterator<T>
{
public:
	using IConstIterator<T>::GetCurrent;
	virtual T& GetCurrent() = 0;
};

// Last positions on the last element; Previous moves back and reaches the end from the first one.
template <class T> class TIConst2WaysIterator : public virtual IConstIterator<T>
{
public:
	virtual void Last() = 0;
	virtual void Previous() = 0;
};

template <class T> class I2WaysIterator : public virtual IIterator<T>, public virtual TIConst2WaysIterator<T>
{
};

} // namespace Containers
} // namespace Pellix
