// The plug-in's file locations, built once per process from the loaded module's path and the user's
// preferences folder, and the functions that find the two root folders.
#pragma once

#include "Pellix/Audio/Plugin/IAudioPluginDataPath.h"
#include "Pellix/Core/CCharString.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

// The company folder below the user's preferences folder.
extern const char* const kPluginCompanyFolderName;

class CAudioPluginFilePathsBase : public virtual IAudioPluginDataPath
{
public:
	const char* GetModelFilePath() const override { return m_ModelFile; }
	const char* GetSharedModelFilePath() const override { return m_SharedModelFile; }
	const char* GetManualFilePath() const override { return m_ManualFile; }
	const char* GetGlobalSettingsFilePath() const override { return m_GlobalSettingsFile; }
	const char* GetDefaultSkinFilePath() const override { return m_DefaultSkinFile; }
	const char* GetFactoryPresetsFilePath() const override { return m_FactoryPresetsFile; }
	const char* GetLegalFolderPath() const override { return m_LegalFolder; }

protected:
	Core::CCharString m_ModelFile;
	Core::CCharString m_SharedModelFile;
	Core::CCharString m_ManualFile;
	Core::CCharString m_GlobalSettingsFile;
	Core::CCharString m_DefaultSkinFile;
	Core::CCharString m_FactoryPresetsFile;
	Core::CCharString m_LegalFolder;
};

// Touches nothing on disk: the user folders are made by the first file written there.
class CAudioPluginDllFilePaths : public CAudioPluginFilePathsBase
{
public:
	// A null module path means the loaded module holding this code.
	explicit CAudioPluginDllFilePaths(const char* modulePath = nullptr);
};

// The texts below are new[] arrays that the caller frees with delete[]. A null module path means the
// loaded module holding this code.

// The module's folder + the module name + " data".
void GetPluginDataFolderPath(char*& path, const char* modulePath = nullptr);
// The user's preferences folder + company + module name; a relative company/module path when there
// is no preferences folder. Nothing is created: opening a plug-in leaves no trace in the user's
// folders, and the writer of a file there makes the folders it needs.
void GetPluginUserFolderPath(const char* companyName, char*& path, const char* modulePath = nullptr);
// Joins the three parts.
char* BuildUserFolderPath(const char* baseFolder, const char* companyName, const char* productName);

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
