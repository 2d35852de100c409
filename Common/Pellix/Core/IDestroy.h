// Type-erased destruction: an owner can keep unrelated things it must destroy in one list of
// IDestroy pointers, and IVoid lets an untyped holder hand its object out again.
#pragma once

namespace Pellix
{
namespace Core
{

class IDestroy
{
public:
	virtual ~IDestroy() {}
};

class IVoid : public virtual IDestroy
{
public:
	virtual void* GetPointer() = 0;
	virtual const void* GetConstPointer() const = 0;
};

} // namespace Core
} // namespace Pellix
