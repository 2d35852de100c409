// What every layout cell shares: size, position, parent, displayed and layout-enabled flags, the
// dirty flag, and the update rule deciding how far up a change travels.
#pragma once

#include "Pellix/Core/CDirty.h"
#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Layout/ILayoutCell.h"

namespace Pellix
{
namespace Layout
{

class CLayoutCell : public virtual ILayoutCell
{
public:
	// Layout disabled, dirty, displayed, no parent, at (0, 0) with size (0, 0).
	CLayoutCell();
	CLayoutCell(const CLayoutCell&) = delete;
	CLayoutCell& operator=(const CLayoutCell&) = delete;
	// Neither detaches from the parent nor notifies: a group removes or destroys its cells itself.
	~CLayoutCell() override = default;

	Core::C2DPoint GetSize() const override { return m_Size; }
	Core::IEventProvider& GetSizeChangedEvent() const override { return m_SizeChangedEvent; }
	// A different size marks the cell dirty and notifies; an equal size does nothing.
	void SetSize(const Core::C2DPoint& size) override;

	void PlaceAt(const Core::C2DPoint& position) override;
	void Relayout() override;

	bool HasParent() const override { return m_Parent != nullptr; }
	void SetParent(IGroupLayoutCell* parent) override { m_Parent = parent; }
	void DetachFromParent() override;

	void SetDisplayed(bool displayed) override;
	bool IsDisplayed() const override { return m_Displayed; }
	bool IsReallyDisplayed() const override;

	void SetLayoutEnabled(bool enabled) override;
	bool IsLayoutEnabled() const override { return m_LayoutEnabled; }
	void UpdateLayout() override;

protected:
	// The point last given to ArrangeChildren.
	const Core::C2DPoint& GetPosition() const { return m_Position; }
	void SetPosition(const Core::C2DPoint& position) { m_Position = position; }
	IGroupLayoutCell* GetParent() const { return m_Parent; }

	Core::CDirty m_Dirty;

private:
	Core::C2DPoint m_Position;
	Core::C2DPoint m_Size;
	IGroupLayoutCell* m_Parent = nullptr;
	mutable Core::CEventProvider m_SizeChangedEvent;
	bool m_LayoutEnabled = false;
	bool m_Displayed = true;
	bool m_DisplayedChanged = false;
};

} // namespace Layout
} // namespace Pellix
