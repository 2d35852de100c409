// The files the plug-in finds on its own: its resources next to the loaded module and the global
// settings file in the user's preferences folder.
#pragma once

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

// Every path is a full path owned by the object, never null ("" when empty).
class IAudioPluginDataPath
{
public:
	virtual const char* GetModelFilePath() const = 0;
	virtual const char* GetSharedModelFilePath() const = 0;
	virtual const char* GetManualFilePath() const = 0;
	virtual const char* GetGlobalSettingsFilePath() const = 0;
	virtual const char* GetDefaultSkinFilePath() const = 0;
	virtual const char* GetFactoryPresetsFilePath() const = 0;
	// A folder, not a file.
	virtual const char* GetLegalFolderPath() const = 0;
	virtual ~IAudioPluginDataPath() = default;
};

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
