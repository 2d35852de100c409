// Element count of a collection seen through an interface, read-only and resizable.
#pragma once

namespace Pellix
{
namespace Containers
{

class IConstCount
{
public:
	virtual int GetCount() const = 0;
	virtual ~IConstCount() {}
};

class ICount : public virtual IConstCount
{
public:
	virtual void SetCount(int count) = 0;
};

} // namespace Containers
} // namespace Pellix
