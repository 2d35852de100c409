#include "Platform/Pellix/DataModel/GUIWidgets/CGUIThreadRefresh.h"

#include "Pellix/GUI/ISystemObject.h"
#include "Pellix/System/IThreadInvoker.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

void CGUIThreadText::Set(const char* text)
{
	std::lock_guard<std::mutex> lock(m_Lock);
	m_HasText = text != nullptr;
	m_Text.assign(text != nullptr ? text : "");
}

bool CGUIThreadText::Get(std::string& text) const
{
	std::lock_guard<std::mutex> lock(m_Lock);
	text = m_Text;
	return m_HasText;
}

CGUIThreadRefresh::CGUIThreadRefresh(GUI::ISystemObject& widget, std::function<void()> refresh)
    : m_Widget(&widget), m_Refresh(std::move(refresh)), m_GUIThread(std::this_thread::get_id()),
      m_PostedCommand(this, &CGUIThreadRefresh::RunPosted)
{
}

bool CGUIThreadRefresh::IsGUIThreadOrPost()
{
	if (std::this_thread::get_id() == m_GUIThread)
		return true;
	if (m_Pending.exchange(true))
		return false;
	// Not owned: the invoker drops what is pending when the widget goes. Without a native view there
	// is no thread to post to, and nothing native to refresh either.
	System::IThreadInvoker* invoker = m_Widget->GetThreadInvoker();
	if (invoker == nullptr || !invoker->InvokeAsync(&m_PostedCommand, false))
		m_Pending = false;
	return false;
}

void CGUIThreadRefresh::RunPosted()
{
	m_Pending = false;
	m_Refresh();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
