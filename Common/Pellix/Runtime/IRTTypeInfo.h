// Run-time type information of a class: its name and its class id.
#pragma once

namespace Pellix
{
namespace Runtime
{

class IRTTypeInfo
{
public:
	virtual const char* GetName() const = 0;
	virtual const char* GetClassID() const = 0;
	virtual ~IRTTypeInfo() = default;
};

// T provides `static const char* GetStaticTypeName()` and `static const char* GetStaticClassID()`.
template <class T>
class TTypeInfo : public virtual IRTTypeInfo
{
public:
	const char* GetName() const override { return T::GetStaticTypeName(); }
	const char* GetClassID() const override { return T::GetStaticClassID(); }
};

} // namespace Runtime
} // namespace Pellix
