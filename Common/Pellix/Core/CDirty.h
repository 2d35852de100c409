// The plain changed flag: clean at construction; copies copy the flag, so it can be kept by value in
// collections.
#pragma once

#include "Pellix/Core/IDirty.h"

namespace Pellix
{
namespace Core
{

class CDirty : public virtual IDirty
{
public:
	CDirty() = default;
	CDirty(const CDirty& other) : m_Dirty(other.m_Dirty) {}
	CDirty& operator=(const CDirty& other)
	{
		m_Dirty = other.m_Dirty;
		return *this;
	}

	bool IsDirty() const override { return m_Dirty; }
	void Clear() override { m_Dirty = false; }
	virtual void SetDirty() { m_Dirty = true; }

private:
	bool m_Dirty = false;
};

} // namespace Core
} // namespace Pellix
