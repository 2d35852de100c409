// Typed messages: msg<R>(receiver, selector, arguments...) calls the implementation that answers the
// selector for the receiver's class as a function R(id, SEL, arguments...); msgSuper<R> starts the
// search at a given class. There are no variable arguments: structures pass by value, as the method's
// own function declares them. A message to nil does nothing and answers a zero R; a message nothing
// answers aborts with the class and selector names.
//
// The argument types must be those of the method's function: nil and every pointer to a Core
// Foundation value pass as id; any other argument passes as its own type (BOOL as BOOL, not int).
#pragma once

#include "StandIn/ObjC/ObjCRuntime.h"

#include <type_traits>

namespace StandIn
{
namespace ObjC
{

template <typename T, bool IsValue = std::is_pointer<T>::value&& std::is_convertible<T, id>::value>
struct TMessageArgument
{
	typedef T Type;
};

template <typename T> struct TMessageArgument<T, true>
{
	typedef id Type;
};

template <> struct TMessageArgument<std::nullptr_t, false>
{
	typedef id Type;
};

// A message goes to the implementation as the function of its own arguments, whatever type the
// method table holds it under: the check of called function types (clang's) does not apply here.
#if defined(__clang__)
#define STANDIN_OBJC_DISPATCH __attribute__((no_sanitize("function")))
#else
#define STANDIN_OBJC_DISPATCH
#endif

template <typename R, typename... A>
STANDIN_OBJC_DISPATCH R CallImplementation(IMP implementation, id receiver, SEL selector, A... args)
{
	typedef R (*TFunction)(id, SEL, typename TMessageArgument<A>::Type...);
	return reinterpret_cast<TFunction>(implementation)(receiver, selector, args...);
}

} // namespace ObjC
} // namespace StandIn

template <typename R = void, typename... A> inline R msg(id receiver, SEL selector, A... args)
{
	if (receiver == nullptr)
		return R();
	const Class cls = object_getClass(receiver);
	const IMP implementation = StandIn::ObjC::LookUpImplementation(cls, selector);
	if (implementation == nullptr)
		StandIn::ObjC::FailUnrecognizedSelector(receiver, cls, selector);
	return StandIn::ObjC::CallImplementation<R>(implementation, receiver, selector, args...);
}

template <typename R = void, typename... A>
inline R msgSuper(const objc_super* super, SEL selector, A... args)
{
	if (super == nullptr || super->receiver == nullptr)
		return R();
	const IMP implementation = super->super_class != nullptr
	                               ? StandIn::ObjC::LookUpImplementation(super->super_class, selector)
	                               : nullptr;
	if (implementation == nullptr)
		StandIn::ObjC::FailUnrecognizedSelector(super->receiver, super->super_class, selector);
	return StandIn::ObjC::CallImplementation<R>(implementation, super->receiver, selector, args...);
}
