#include "Pellix/Audio/Plugin/Editor/CMIDICCSettingsPane.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

CMIDICCSettingsPane::CMIDICCSettingsPane(const IConstMIDICCMessage* lastMessage, const ParamList& params,
                                         Containers::IVector<IMIDICCSetting>* settings,
                                         Core::TValue<bool>* useGlobal)
    : m_LastMessage(lastMessage), m_Params(params), m_Settings(settings), m_UseGlobal(useGlobal)
{
	SetHorizontalLineScroll(5);
	SetVerticalLineScroll(20);
}

CMIDICCSettingsPane::~CMIDICCSettingsPane()
{
	SetContent(nullptr, false);
	CleanUp();
}

bool CMIDICCSettingsPane::OnCreate(const GUI::IWindowCreateEvent& event)
{
	if (!CWidgetEventsTarget::OnCreate(event))
		return false;
	CleanUp();
	CreateContentHost();
	return true;
}

void CMIDICCSettingsPane::OnDestroy(const GUI::IEvent& event)
{
	CleanUp();
	CWidgetEventsTarget::OnDestroy(event);
}

void CMIDICCSettingsPane::CleanUp()
{
	if (GUI::ILightWidget* root = GetRootLightWidget())
		root->RemoveAllChildren();
}

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
