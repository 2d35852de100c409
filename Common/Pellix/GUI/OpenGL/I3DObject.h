// An object of a 3-D viewer's scene: it draws itself in OpenGL immediate mode inside its own
// translation, then its visible children, and fires its change event when what it shows changes.
#pragma once

#include "Pellix/Core/IEventProvider.h"

namespace Pellix
{
namespace GUI
{
namespace OpenGL
{

class I3DObject
{
public:
	virtual void SetVisible(bool visible) = 0;
	virtual bool IsVisible() const = 0;
	virtual void SetOpacity(float opacity) = 0;
	virtual float GetOpacity() const = 0;
	virtual void SetOffset(const float& x, const float& y, const float& z) = 0;
	// Called with a context current; the caller has checked the object's visibility.
	virtual void Draw() = 0;
	// Takes ownership of the child, which is drawn after the children already there.
	virtual void AddChild(I3DObject* child) = 0;
	// Deletes the child; false when it is not a child of this object.
	virtual bool RemoveChild(I3DObject* child) = 0;
	virtual Core::IEventProvider& GetChangedEvent() = 0;
	virtual ~I3DObject() = default;
};

} // namespace OpenGL
} // namespace GUI
} // namespace Pellix
