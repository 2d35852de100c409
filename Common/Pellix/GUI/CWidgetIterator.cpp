#include "Pellix/GUI/CWidgetIterator.h"

#include "Pellix/GUI/IWidget.h"
#include "Pellix/GUI/OSXGUIUtils.h"

namespace Pellix
{
namespace GUI
{

namespace
{

// The child views of a view (the result of the checked cast, null when the handle is no view). No
// handle is a view until the platform layer supplies its view class, which fills in these two.
int CountChildViews(void*)
{
	return 0;
}

// The widget of the child view at the index; null outside the children.
IWidget* GetChildView(void*, int)
{
	return nullptr;
}

} // namespace

void CWidgetIterator::Reset()
{
	m_Current = nullptr;
}

void CWidgetIterator::First()
{
	m_Index = 0;
	Fetch();
}

void CWidgetIterator::Next()
{
	++m_Index;
	Fetch();
}

void CWidgetIterator::Last()
{
	m_Index = CountChildViews(OSXGUIUtils::CastToView(m_Widget->GetNativeHandle())) - 1;
	Fetch();
}

void CWidgetIterator::Previous()
{
	--m_Index;
	Fetch();
}

void CWidgetIterator::Fetch()
{
	m_Current = GetChildView(OSXGUIUtils::CastToView(m_Widget->GetNativeHandle()), m_Index);
}

} // namespace GUI
} // namespace Pellix
