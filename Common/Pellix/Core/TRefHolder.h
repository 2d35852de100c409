// Keeps one object by value as a base class, so that a class can build the object before its other
// bases (which take a reference to it) and destroy it after them. The number tells apart two holders
// of the same type in one class.
#pragma once

#include "Pellix/Core/THolder.h"

#include <utility>

namespace Pellix
{
namespace Core
{

template <class T, int N> class TRefHolder : public THolder<T>
{
public:
	template <class... Args> explicit TRefHolder(Args&&... args) : THolder<T>(std::forward<Args>(args)...) {}
};

} // namespace Core
} // namespace Pellix
