#include "Pellix/GUI/CWidgetIterator.h"

#include "Pellix/GUI/IWidget.h"
#include "Pellix/GUI/OSXGUIUtils.h"

namespace Pellix
{
namespace GUI
{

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
	m_Index = OSXGUIUtils::GetSubviewCount(m_Widget->GetNativeHandle()) - 1;
	Fetch();
}

void CWidgetIterator::Previous()
{
	--m_Index;
	Fetch();
}

void CWidgetIterator::Fetch()
{
	// A child made by the framework comes back as itself, any other view as its adapter.
	m_Current = OSXGUIUtils::AdaptNativeView(OSXGUIUtils::GetSubview(m_Widget->GetNativeHandle(), m_Index));
}

} // namespace GUI
} // namespace Pellix
