// The base of every 3-D object: visibility, opacity, offset, the change event that climbs to the
// viewer, and the owned children. A derived object draws its own geometry in DrawContent.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/GUI/OpenGL/I3DObject.h"

#include <memory>
#include <vector>

namespace Pellix
{
namespace GUI
{
namespace OpenGL
{

class C3DObjectBase : public virtual I3DObject
{
public:
	C3DObjectBase();
	C3DObjectBase(const C3DObjectBase&) = delete;
	C3DObjectBase& operator=(const C3DObjectBase&) = delete;
	// Lets go of each child's change event, then deletes the child, in drawing order.
	~C3DObjectBase() override;

	// Fires also when the object becomes hidden, so that the parent redraws without it.
	void SetVisible(bool visible) override;
	bool IsVisible() const override { return m_Visible; }
	// A NaN never counts as a change.
	void SetOpacity(float opacity) override;
	float GetOpacity() const override { return m_Opacity; }
	// Always a change: fires twice when visible, once when hidden.
	void SetOffset(const float& x, const float& y, const float& z) override;
	void Draw() override;
	// Fires even under a hidden parent. A null child or the object itself is refused.
	void AddChild(I3DObject* child) override;
	// Fires when a child went, as AddChild does when one comes.
	bool RemoveChild(I3DObject* child) override;
	Core::IEventProvider& GetChangedEvent() override { return m_ChangedEvent; }

	// The object's own geometry, in its translation; with a context current.
	virtual void DrawContent() = 0;

	// Fires the change event when the object is visible: a change below a hidden object stops here.
	void NotifyChanged();

protected:
	// Exact comparison; a NaN is never a change.
	static bool IsChange(float value, float stored) { return value < stored || value > stored; }

	// Listens to the children's and the object's own viewers' changes.
	Core::TCommand<C3DObjectBase> m_RefreshCommand;

private:
	float m_Opacity;
	bool m_Visible;
	float m_Offset[3];
	Core::CEventProvider m_ChangedEvent;
	std::vector<std::unique_ptr<I3DObject>> m_Children;
};

} // namespace OpenGL
} // namespace GUI
} // namespace Pellix
