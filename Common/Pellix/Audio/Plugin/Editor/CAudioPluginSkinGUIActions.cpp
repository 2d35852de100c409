// The editor's commands that the user reaches through its menu and the skin's action elements: the
// menu itself, the factory presets, the skin choice of the preset, the MIDI reset, the About box and
// the openers of the manual, the legal notices and the web pages.
#include "Pellix/Audio/Plugin/Editor/CAudioPluginSkinGUI.h"

#include "Pellix/Audio/Plugin/CPresetSettings.h"
#include "Pellix/Audio/Plugin/IAudioPluginDataPath.h"
#include "Pellix/Audio/Plugin/IAudioPluginDefaultSettings.h"
#include "Pellix/Audio/Plugin/IMIDIController.h"
#include "Pellix/Audio/Plugin/IPreset.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/TValue.h"
#include "Pellix/DataModel/Objects/CAction.h"
#include "Pellix/DataModel/Objects/IProductInfo.h"
#include "Pellix/GUI/AlertFunctions.h"
#include "Pellix/GUI/PlatformServices.h"
#include "Pellix/System/CFilePath.h"
#include "Pellix/System/OpenWithSystem.h"
#include "Platform/Pellix/GUI/CMenu.h"
#include "Platform/Pellix/GUI/CPopupMenu.h"

#include <memory>
#include <string>

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

namespace
{

using DataModel::Objects::CAction;
using DataModel::Objects::TActionWrapper;

const char* const kProductWebPage = "https://norvane.example/rurideza-bandora";
const char* const kSkinsWebPage = "https://norvane.example/rurideza-bandora/skins";
const char* const kMakerLine = "Made by Norvane";
const char* const kLegalWord = "Legal:";
const char* const kUnnamedPlugin = "This Plug-in";

std::string Text(const char* text)
{
	return text != nullptr ? text : "";
}

// A skin's name, author and comment come from its file: the About box shows at most this much of each.
const size_t kMaxSkinTextLength = 256;

// The text up to the limit, cut before a UTF-8 sequence that would not fit.
std::string SkinText(const char* text)
{
	std::string result = Text(text);
	if (result.size() <= kMaxSkinTextLength)
		return result;
	size_t end = kMaxSkinTextLength;
	while (end > 0 && (static_cast<unsigned char>(result[end]) & 0xC0) == 0x80)
		--end;
	result.resize(end);
	return result;
}

typedef Core::TArgCommandWrapper<Core::TArgCommand<CAudioPluginSkinGUI, int>> CLoadFactoryPresetCommand;

} // namespace

void CAudioPluginSkinGUI::BuildSkinMenu()
{
	const CGUIConnections connections = GetConnections();
	TActionWrapper<CAudioPluginSkinGUI> moreSkins(this, &CAudioPluginSkinGUI::OpenSkinsWebPageAction,
	                                              "Get More Skins");
	TActionWrapper<CAudioPluginSkinGUI> presetSkin(this, &CAudioPluginSkinGUI::SetPresetSkin,
	                                               "Set Preset Skin...");
	TActionWrapper<CAudioPluginSkinGUI> globalSkin(this, &CAudioPluginSkinGUI::UseGlobalSkin,
	                                               "Use Global Skin");
	TActionWrapper<CAudioPluginSkinGUI> presetSettings(this, &CAudioPluginSkinGUI::ShowPresetSettings,
	                                                   "Preset Settings...");
	TActionWrapper<CAudioPluginSkinGUI> globalSettings(this, &CAudioPluginSkinGUI::ShowGlobalSettings,
	                                                   "Global Settings...");
	const bool usesGlobalSkin = UsesGlobalSkin();
	globalSkin.Enable(!usesGlobalSkin);
	const Core::C2DPoint position = GUI::GetMouseScreenPosition();

	// Declared before the popup, which borrows it and goes first.
	std::unique_ptr<GUI::CMenu> factoryPresets;
	GUI::CPopupMenu menu;
	int globalSkinIndex = 1;
	Containers::IVector<IPreset>* presets = connections.GetPresets();
	if (presets != nullptr && presets->GetCount() > 0)
	{
		factoryPresets.reset(new GUI::CMenu("Factory Presets"));
		for (int index = 0; index < presets->GetCount(); ++index)
		{
			CAction* item = new CAction(
			    new CLoadFactoryPresetCommand(this, &CAudioPluginSkinGUI::LoadFactoryPreset, index));
			item->GetActionInfo().SetName(presets->GetAt(index).GetName());
			factoryPresets->AddAction(item, true);
		}
		menu.AddSubMenu(factoryPresets.get(), false);
		menu.AddSeparator();
		globalSkinIndex = 3;
	}
	menu.AddAction(&presetSkin, false);
	menu.AddAction(&globalSkin, false);
	menu.AddSeparator();
	if (connections.GetHistoryManager() != nullptr)
	{
		DataModel::Objects::IConstAction* undo = nullptr;
		DataModel::Objects::IConstAction* redo = nullptr;
		GetHistoryActions(undo, redo);
		menu.AddAction(undo, false);
		menu.AddAction(redo, false);
	}
	menu.AddSeparator();
	if (connections.GetPluginState() != nullptr)
	{
		menu.AddAction(&m_LoadPresetAction, false);
		menu.AddAction(&m_SavePresetAction, false);
	}
	menu.AddAction(&presetSettings, false);
	menu.AddAction(&globalSettings, false);
	menu.AddSeparator();
	const IAudioPluginDataPath* paths = connections.GetDataPaths();
	if (paths != nullptr && System::FileExists(paths->GetManualFilePath()))
		menu.AddAction(&m_ManualAction, false);
	menu.AddAction(&m_UpdatesAction, false);
	menu.AddAction(&moreSkins, false);
	menu.AddSeparator();
	if (paths != nullptr && System::FileExists(paths->GetLegalFolderPath()))
		menu.AddAction(&m_LegalAction, false);
	menu.AddAction(&m_AboutAction, false);
	menu.CheckItem(globalSkinIndex, usesGlobalSkin);
	// The chosen item runs inside; the menu-time actions go when this returns.
	menu.Popup(&m_SkinWindow, position);
}

void CAudioPluginSkinGUI::LoadFactoryPreset(int index)
{
	const CGUIConnections connections = GetConnections();
	Containers::IVector<IPreset>* presets = connections.GetPresets();
	if (presets == nullptr || index < 0 || index >= presets->GetCount())
		return;
	presets->GetAt(index).Apply();
	if (Serialization::IHistoryManager* history = connections.GetHistoryManager())
		history->SaveState();
}

void CAudioPluginSkinGUI::SetPresetSkin()
{
	const Core::CCharString previousPath(m_SkinFile);
	const bool previousFlag = m_UseGlobalSkin;
	const Core::C2DPoint previousPosition = m_SkinWindow.GetPositionInParent();
	// The chooser asks for the preset's own skin.
	m_UseGlobalSkin = false;
	bool snapshot = false;
	if (ChooseSkinFile())
	{
		m_UseGlobalSkin = false;
		m_SkinWindow.SetPosition(previousPosition);
		snapshot = true;
	}
	else
	{
		// Every cancel brings the earlier choice back: left false, a preset on the global skin would
		// pin the global skin of today as its own.
		m_UseGlobalSkin = previousFlag;
		if (m_SkinFile != previousPath)
		{
			// A chosen file failed and left the editor without a skin. The earlier skin may be gone
			// too: the chain then goes on from it, so that the editor ends on a skin if any loads.
			m_SkinFile = previousPath;
			if (LoadSkin())
			{
				m_SkinWindow.SetPosition(previousPosition);
				snapshot = true;
			}
			else
				snapshot = FallBackFromFailedSkin();
		}
	}
	if (OnGUIThread())
		PublishRecord(m_Open.load());
	if (snapshot)
	{
		if (Serialization::IHistoryManager* history = GetConnections().GetHistoryManager())
			history->SaveState();
	}
}

void CAudioPluginSkinGUI::UseGlobalSkin()
{
	if (m_UseGlobalSkin)
		return;
	m_UseGlobalSkin = true;
	const Core::CCharString previousPath(m_SkinFile);
	if (GetConnections().GetDefaultSettings() != nullptr)
		m_SkinFile = SettingsPath(&IAudioPluginDefaultSettings::GetSkinFile);
	const bool reload = m_SkinFile != previousPath;
	// A global skin that fails walks the chain as opening does, so that the editor ends on a skin.
	if (reload && !LoadSkin())
		FallBackFromFailedSkin();
	if (OnGUIThread())
		PublishRecord(m_Open.load());
	if (reload)
	{
		if (Serialization::IHistoryManager* history = GetConnections().GetHistoryManager())
			history->SaveState();
	}
}

void CAudioPluginSkinGUI::ResetPresetMIDISettings()
{
	const CGUIConnections connections = GetConnections();
	std::unique_ptr<CPresetSettings> tableSettings;
	if (!FindPresetSettings(connections, tableSettings).ResetPresetMIDISettings())
		return;
	if (Serialization::IHistoryManager* history = connections.GetHistoryManager())
		history->SaveState();
}

void CAudioPluginSkinGUI::ShowAbout()
{
	const DataModel::Objects::IConstProductInfo* info = GetConnections().GetPluginInfo();
	const std::string name = info != nullptr ? Text(info->GetName()) : kUnnamedPlugin;
	const std::string title = "About " + name;
	std::string text = info != nullptr ? name + " (v" + Text(info->GetVersion()) + ")" : name;
	text += "\n";
	text += kMakerLine;
	text += "\n";
	const struct
	{
		const char* label;
		std::string value;
	} skinLines[] = {
	    {"Skin: ", SkinText(m_SkinWindow.GetName())},
	    {"Skin design: ", SkinText(m_SkinWindow.GetAuthor())},
	    {"Skin comment: ", SkinText(m_SkinWindow.GetComment())},
	};
	for (const auto& line : skinLines)
		if (!line.value.empty())
			text += "\n" + std::string(line.label) + line.value;
	text += "\nSkinning engine version: " + Text(m_SkinWindow.GetEngineLanguageVersion());
	if (info != nullptr)
		text += std::string("\n\n") + kLegalWord + " " + Text(info->GetRightsNotice());
	GUI::ShowInfoMessage(m_SkinWindow.GetNativeHandle(), text.c_str(), title.c_str());
}

void CAudioPluginSkinGUI::OpenUserManual()
{
	const IAudioPluginDataPath* paths = GetConnections().GetDataPaths();
	System::OpenWithSystem(paths != nullptr ? paths->GetManualFilePath() : "");
}

void CAudioPluginSkinGUI::OpenLegalInformation()
{
	const IAudioPluginDataPath* paths = GetConnections().GetDataPaths();
	System::OpenWithSystem(paths != nullptr ? paths->GetLegalFolderPath() : "");
}

bool CAudioPluginSkinGUI::OpenProductWebPage()
{
	return System::OpenWithSystem(kProductWebPage);
}

bool CAudioPluginSkinGUI::OpenSkinsWebPage()
{
	return System::OpenWithSystem(kSkinsWebPage);
}

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
