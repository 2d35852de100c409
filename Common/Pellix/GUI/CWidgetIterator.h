// Walks the native child views of a widget, each seen as a widget (a child made by the framework as
// itself, any other view through its adapter). A widget without a native view has no children.
#pragma once

#include "Pellix/Containers/IIterator.h"

namespace Pellix
{
namespace GUI
{

class IWidget;

class CWidgetIterator : public virtual Containers::I2WaysIterator<IWidget>
{
public:
	// The widget is not owned and must outlive the iterator.
	explicit CWidgetIterator(IWidget& widget) : m_Widget(&widget) {}

	bool IsEnd() const override { return m_Current == nullptr; }
	void Reset() override;
	void First() override;
	void Next() override;
	const IWidget& GetCurrent() const override { return *m_Current; }
	IWidget& GetCurrent() override { return *m_Current; }
	void Last() override;
	void Previous() override;

private:
	void Fetch();

	IWidget* m_Widget;
	IWidget* m_Current = nullptr;
	int m_Index = -1;
};

} // namespace GUI
} // namespace Pellix
