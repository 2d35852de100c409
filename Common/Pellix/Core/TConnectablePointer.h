// A pointer to an object of the model that the object's users can have rebound: what a widget holds
// of an action it runs, so that it can be moved from a placeholder to the action named by its id and
// back.
#pragma once

#include "Pellix/Core/TIConnect.h"

namespace Pellix
{
namespace Core
{

// The object is never owned; whoever connects it keeps it alive while it is held.
template <class I> class TConnectablePointer : public virtual TIConnect<I>
{
public:
	explicit TConnectablePointer(I* object = nullptr) : m_Object(object) {}

	void Connect(I& object) override { m_Object = &object; }

	I* Get() const { return m_Object; }
	I* operator->() const { return m_Object; }
	I& operator*() const { return *m_Object; }

private:
	I* m_Object;
};

} // namespace Core
} // namespace Pellix
