// The typed events of a widget's own life: enabling, a new size or position, and its creation. All
// but the enable event are made by the framework itself and answer a placeholder native event.
#pragma once

#include "Platform/Pellix/GUI/Private/COSXNativeEvent.h"

#include "Pellix/GUI/Private/CEvent.h"

namespace Pellix
{
namespace GUI
{
namespace Private
{

class COSXEnableEvent : public virtual IEnableEvent
{
public:
	// The native event of setEnabled:.
	explicit COSXEnableEvent(COSXNativeBoolEvent& native) : m_Native(&native) {}

	INativeEvent& GetNativeEvent() const override { return *m_Native; }
	bool IsEnabled() const override { return m_Native->GetValue() != NO; }

private:
	COSXNativeBoolEvent* m_Native;
};

class COSXSizeEvent : public virtual ISizeEvent
{
public:
	explicit COSXSizeEvent(const Core::C2DPoint& size) : m_Size(size) {}

	INativeEvent& GetNativeEvent() const override { return m_Placeholder; }
	Core::C2DPoint GetSize() const override { return m_Size; }

private:
	Core::C2DPoint m_Size;
	mutable CDummyNativeEvent m_Placeholder;
};

// Made when a view's frame moves, from its frame origin in Cocoa coordinates; the position it answers
// is (0, 0).
class COSXPositionEvent : public virtual IPositionEvent
{
public:
	COSXPositionEvent(double x, double y) : m_Origin{x, y} {}

	INativeEvent& GetNativeEvent() const override { return m_Placeholder; }
	Core::C2DPoint GetPosition() const override { return Core::C2DPoint(0, 0); }
	const NSPoint& GetOrigin() const { return m_Origin; }

private:
	NSPoint m_Origin;
	mutable CDummyNativeEvent m_Placeholder;
};

// The creation of a view or window with its position and size.
class COSXOpenEvent : public virtual IWindowCreateEvent
{
public:
	explicit COSXOpenEvent(const Core::C2DRectangle& rect) : m_Rect(rect) {}

	INativeEvent& GetNativeEvent() const override { return m_Placeholder; }
	virtual Core::C2DRectangle GetRect() const { return m_Rect; }

private:
	Core::C2DRectangle m_Rect;
	mutable CDummyNativeEvent m_Placeholder;
};

} // namespace Private
} // namespace GUI
} // namespace Pellix
