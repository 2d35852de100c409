// Presents any object as an IDestroy, so an owner can keep heterogeneous things to destroy in one
// list: deleting the adapter deletes the object.
#pragma once

#include "Pellix/Core/IDestroy.h"

namespace Pellix
{
namespace CoreUtilities
{

template <class T> class TDestroyAdapter : public virtual Core::IDestroy
{
public:
	explicit TDestroyAdapter(T* object) : m_Object(object) {}
	TDestroyAdapter(const TDestroyAdapter&) = delete;
	TDestroyAdapter& operator=(const TDestroyAdapter&) = delete;
	~TDestroyAdapter() override { delete m_Object; }

	T* GetObject() const { return m_Object; }

private:
	T* m_Object;
};

} // namespace CoreUtilities
} // namespace Pellix
