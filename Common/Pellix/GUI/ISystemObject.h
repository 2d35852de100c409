// What native widgets and windows share with their platform object, the default handling of platform
// events, and the creation of the platform object inside a parent.
#pragma once

#include "Pellix/Core/C2DRectangle.h"
#include "Pellix/Core/IEventProvider.h"

namespace Pellix
{
namespace System
{
class IThreadInvoker;
class ITimerProvider;
} // namespace System

namespace GUI
{

class ILightWidget;
class INativeEvent;
class IWidget;
class IWindow;

class ISystemObject
{
public:
	// Destroys the native object and forgets the handle.
	virtual void Destroy() = 0;
	// Notified when the native object has gone.
	virtual Core::IEventProvider& GetDestroyEvent() const = 0;
	// Whether the native handle is set.
	virtual bool IsCreated() const = 0;
	virtual Core::C2DPoint GetClientSize() const = 0;
	virtual Core::C2DRectangle GetClientRect() const = 0;
	// Both run on the object's GUI thread.
	virtual System::ITimerProvider* GetTimerProvider() = 0;
	virtual System::IThreadInvoker* GetThreadInvoker() = 0;
	virtual ~ISystemObject() = default;
};

// The platform's default handling of a platform event.
class IWindowProc
{
public:
	virtual void DefaultProc(INativeEvent& event) = 0;
	virtual ~IWindowProc() = default;
};

// Each answers whether the native object exists afterwards.
class IChildCreate
{
public:
	virtual bool CreateInLightWidget(ILightWidget* parent) = 0;
	virtual bool Create(IWidget* parent) = 0;
	virtual bool CreateInWindow(IWindow* parent) = 0;
	virtual ~IChildCreate() = default;
};

} // namespace GUI
} // namespace Pellix
