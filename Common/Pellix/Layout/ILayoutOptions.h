// How a group places one child: alignment, an explicit position, a size relative to the group and a
// flex share. A group keeps its own copy per child and lays out again whenever that copy changes.
#pragma once

#include "Pellix/Core/IEventProvider.h"

namespace Pellix
{
namespace Layout
{

class ILayoutOptions
{
public:
	// Core::Align::EVAlign / EHAlign values.
	virtual void SetVAlign(int align) = 0;
	virtual void SetHAlign(int align) = 0;
	// Measured from the group's origin; replaces alignment and the running offset from then on.
	virtual void SetHPosition(int position) = 0;
	virtual void SetVPosition(int position) = 0;
	// Fractions of the group's size less its margins; negative means none.
	virtual void SetWidth(float width) = 0;
	virtual void SetHeight(float height) = 0;
	// Share of the free space along a row or a column; 0 means none.
	virtual void SetFlex(float flex) = 0;

	virtual int GetVAlign() const = 0;
	virtual int GetHAlign() const = 0;
	virtual int GetHPosition() const = 0;
	virtual int GetVPosition() const = 0;
	virtual float GetWidth() const = 0;
	virtual float GetHeight() const = 0;
	virtual float GetFlex() const = 0;
	// Notified by every setter that changes something.
	virtual Core::IEventProvider& GetChangedEvent() = 0;

	virtual ~ILayoutOptions() = default;
};

} // namespace Layout
} // namespace Pellix
