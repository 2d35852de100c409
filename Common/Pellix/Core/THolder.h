// Keeps one object by value and destroys it with itself, so an object can be handed over as a
// single heap allocation that owners delete through the holder.
#pragma once

#include <utility>

namespace Pellix
{
namespace Core
{

template <class T> class THolder
{
public:
	template <class... Args> explicit THolder(Args&&... args) : m_Object(std::forward<Args>(args)...) {}
	THolder(const THolder&) = delete;
	THolder& operator=(const THolder&) = delete;
	virtual ~THolder() {}

	T& Get() { return m_Object; }
	const T& Get() const { return m_Object; }

private:
	T m_Object;
};

} // namespace Core
} // namespace Pellix
