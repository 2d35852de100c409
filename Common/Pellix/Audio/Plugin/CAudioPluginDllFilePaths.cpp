/*
 * Builds the plug-in's fixed file paths from the loaded module's location. Read-only data sits in
 * a folder beside the module, named after it, and the global settings file sits in a per-user
 * folder below the preferences folder. Every text passed between these functions is a new[] array,
 * held here by CText while in use.
 */
#include "Pellix/Audio/Plugin/CAudioPluginDllFilePaths.h"

#include "Pellix/System/CFilePath.h"
#include "Pellix/System/CModuleInfo.h"
#include "Pellix/System/UserPreferencesFolder.h"

#include <memory>

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

// The level below the preferences folder, above the product folder.
const char* const kPluginCompanyFolderName = "Norvane";

namespace
{
// Frees with delete[], matching the texts that the path functions return.
typedef std::unique_ptr<char[]> CText;

// The module's full path; the given one when not null.
Core::CCharString GetModulePath(const char* modulePath)
{
	// A given path is used as it stands; only a null one makes the running module look up its own
	// path.
	if (modulePath != nullptr)
		return Core::CCharString(modulePath);
	System::CModuleInfo info;
	System::GetModuleInfo(info);
	return Core::CCharString(info.GetPath());
}

// A path that starts afresh from the folder.
Core::CCharString JoinPath(const char* folder, const char* first, const char* second = nullptr)
{
	System::CFilePath path(folder);
	path.Append(first);
	if (second != nullptr)
		path.Append(second);
	return Core::CCharString(path.GetPath());
}
} // namespace

// For example, the module ".../Tools/../Plugin/Echo.dll" gives ".../Plugin/Echo data".
void GetPluginDataFolderPath(char*& path, const char* modulePath)
{
	const Core::CCharString module = GetModulePath(modulePath);
	CText moduleName(System::GetFileNameWithoutExtension(module));
	// Once here, for every path below it that the user is shown: a host may load the module through a
	// path such as "Tools/../Plugin/".
	Core::CCharString folder;
	folder.Attach(System::GetFolderPath(module));
	System::ResolvePath(folder);
	Core::CCharString dataName(moduleName.get());
	dataName.Append(" data");
	System::CFilePath dataFolder(folder.GetString());
	dataFolder.Append(dataName);
	// A new copy for the caller; the local strings go when the function returns.
	path = Core::CCharString(dataFolder.GetPath()).Duplicate();
}

void GetPluginUserFolderPath(const char* companyName, char*& path, const char* modulePath)
{
	const Core::CCharString module = GetModulePath(modulePath);
	CText moduleName(System::GetFileNameWithoutExtension(module));
	char* preferences = nullptr;
	System::GetUserPreferencesFolder(preferences);
	CText preferencesFolder(preferences);
	// For example, the preferences folder, then the company folder, then "Echo".
	path = BuildUserFolderPath(preferencesFolder.get(), companyName, moduleName.get());
}

char* BuildUserFolderPath(const char* baseFolder, const char* companyName, const char* productName)
{
	System::CFilePath path(baseFolder);
	path.Append(companyName);
	path.Append(productName);
	return Core::CCharString(path.GetPath()).Duplicate();
}

CAudioPluginDllFilePaths::CAudioPluginDllFilePaths(const char* modulePath)
{
	char* dataText = nullptr;
	// Each helper looks up the module path on its own when modulePath is null.
	GetPluginDataFolderPath(dataText, modulePath);
	CText dataFolder(dataText);
	char* userText = nullptr;
	GetPluginUserFolderPath(kPluginCompanyFolderName, userText, modulePath);
	CText userFolder(userText);

	// Every read-only file is placed below the data folder; only the global settings file lies in
	// the user folder.
	m_ModelFile = JoinPath(dataFolder.get(), "Model", "model.model");
	m_SharedModelFile = JoinPath(dataFolder.get(), "Model", "shared.model");
	m_ManualFile = JoinPath(dataFolder.get(), "manual.pdf");
	m_LegalFolder = JoinPath(dataFolder.get(), "Legal");
	m_DefaultSkinFile = JoinPath(dataFolder.get(), "Skins", "default.xml");
	m_FactoryPresetsFile = JoinPath(dataFolder.get(), "Presets", "factory.presets");
	m_GlobalSettingsFile = JoinPath(userFolder.get(), "global.pref");
}

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
