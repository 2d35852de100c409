// Seams of the plug-in core's tests: file locations in a temporary folder, static settings that log
// their initialisation, an editor object that logs its calls and keeps a small record, host
// parameters that log every value set, and one instance built from all of them.
#pragma once

#include "FakeFilter.h"

#include "Pellix/Audio/Plugin/CAudioPluginDllFilePaths.h"
#include "Pellix/Audio/Plugin/CAudioPluginInternals.h"
#include "Pellix/Audio/Plugin/CGUIConnections.h"
#include "Pellix/Audio/Plugin/IPluginGUI.h"
#include "Pellix/Audio/Plugin/TAudioPluginConfig.h"
#include "Pellix/Core/CEventProvider.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"

#include "Support/EventRecorder.h"
#include "Support/TempFolder.h"

#include <memory>
#include <string>
#include <vector>

namespace PellixTest
{
// Every file of the plug-in below one folder: "Presets/factory.presets", "Model/model.model",
// "Model/shared.model", "global.pref" ...; none exists until a test writes it.
class CTestDataPaths : public Pellix::Audio::Plugin::CAudioPluginFilePathsBase
{
public:
	explicit CTestDataPaths(const std::string& folder);
};

// The static settings of one test "process", logging "Settings.Initialize" on every call.
class CTestStaticSettings : public virtual Pellix::Audio::Plugin::CAudioPluginInternalsBase::IStaticSettings
{
public:
	CTestStaticSettings(const std::string& folder, CEventRecorder* log) : m_Config(folder), m_Log(log) {}

	void
	Initialize(const Pellix::Containers::IConstVector<Pellix::DataModel::Objects::IConstParamInfo>& inputs,
	           const Pellix::Containers::IConstVector<Pellix::DataModel::Objects::IConstParamInfo>& outputs)
	    override;
	Pellix::Audio::Plugin::CAudioPluginDefaultSettings* GetDefaultSettings() override
	{
		return m_Config.GetDefaultSettings();
	}
	const Pellix::Audio::Plugin::IAudioPluginDataPath* GetDataPaths() const override
	{
		return m_Config.GetDataPaths();
	}
	bool IsInitialized() const { return m_Config.IsInitialized(); }

private:
	Pellix::Audio::Plugin::TAudioPluginConfig<CTestDataPaths> m_Config;
	CEventRecorder* m_Log;
};

// An editor object whose record is one int, "zoom" (100 by default). Logs "GUI.SetConnections",
// "GUI.SetConnections null", "GUI.DeSerialize" and "~GUI".
class CFakeGUI : public virtual Pellix::Audio::Plugin::IPluginGUI
{
public:
	explicit CFakeGUI(CEventRecorder* log) : m_Log(log) {}
	~CFakeGUI() override;

	void OnIdle() override {}
	void SetConnections(const Pellix::Audio::Plugin::IPluginGUIConnections* connections) override;
	bool Open(void*) override { return false; }
	void Close() override {}
	void SetVisible(bool) override {}
	void SetBounds(int, int, int, int) override {}
	void AdjustParentSize() override {}
	Pellix::Core::C2DPoint GetSize() const override { return Pellix::Core::C2DPoint(0, 0); }
	const char* GetInfoText() const override { return ""; }
	void* GetNativeView() const override { return nullptr; }
	Pellix::Core::IEventProvider& GetSizeChangedEvent() override { return m_Event; }
	Pellix::Core::IEventProvider& GetStateChangedEvent() override { return m_Event; }
	float GetOpacity() const override { return 1.0f; }
	Pellix::Core::IEventProvider& GetOpacityChangedEvent() override { return m_Event; }
	bool Serialize(Pellix::Serialization::IWriteDataStream& stream) const override;
	// An empty record (or one without "zoom") gives the default and false.
	bool DeSerialize(const Pellix::Serialization::IReadDataStream& stream) override;

	int m_Zoom = 100;
	Pellix::Audio::Plugin::CGUIConnections m_Connections;

private:
	CEventRecorder* m_Log;
	Pellix::Core::CEventProvider m_Event;
};

// Host parameters over a list of infos: each a capture parameter clamped to its info's range,
// starting at its default. Every value set through them is logged as "<name>=<value>".
template <class Interface> class THostParams : public virtual Pellix::Containers::IVector<Interface>
{
public:
	THostParams(const Pellix::Containers::IConstVector<Pellix::DataModel::Objects::IConstParamInfo>& infos,
	            CEventRecorder* log);
	THostParams(const THostParams&) = delete;
	THostParams& operator=(const THostParams&) = delete;
	~THostParams() override;

	int GetCount() const override { return static_cast<int>(m_Params.size()); }
	const Interface& GetAt(int index) const override { return *m_Params[index]; }
	Interface& GetAt(int index) override { return *m_Params[index]; }

	Pellix::DataModel::Objects::CCaptureParam& Param(int index) { return *m_Params[index]; }
	float Value(int index) const { return m_Params[index]->GetValue(); }
	// Sets a value without logging it.
	void SetQuietly(int index, float value);

private:
	std::vector<std::unique_ptr<Pellix::DataModel::Objects::CCaptureParam>> m_Params;
	std::vector<std::unique_ptr<Pellix::Core::ICommand>> m_Listeners;
	CEventRecorder* m_Log;
	bool m_Quiet = false;
};

typedef THostParams<Pellix::DataModel::ICaptureParam> CHostInputParams;
typedef THostParams<Pellix::DataModel::IConstCaptureParam> CHostOutputParams;

// One instance the way the host builds it: a fake filter and editor object, the core over test
// static settings in a temporary folder, then the host parameters connected. Everything logs into
// one recorder.
class CPluginCore
{
public:
	struct SOptions
	{
		SFakeFilterConfig filter;
		bool withGUI = true;
		bool connect = true;
		// Written to "Presets/factory.presets" before the core is built when not empty.
		std::string factoryPresets;
		const Pellix::DataModel::Objects::IConstProductInfo* productInfo = nullptr;
		double refreshRate = 50.0;
	};

	CPluginCore() : CPluginCore(SOptions()) {}
	explicit CPluginCore(const SOptions& options);
	// Another instance of the same "process": same folder and static settings.
	CPluginCore(const SOptions& options, CPluginCore& process);
	~CPluginCore();

	// Destroys the core and what it owns (it lets go of the host parameters first), then the host
	// parameters.
	void Destroy();

	Pellix::Audio::Plugin::CAudioPluginInternalsBase& Core() { return *m_Core; }
	CFakeFilter& Filter() { return *m_Filter; }
	CFakeGUI* GUI() { return m_GUI; }
	CHostInputParams& Inputs() { return *m_Inputs; }
	CHostOutputParams& Outputs() { return *m_Outputs; }
	CTestStaticSettings& Settings() { return *m_Settings; }
	CEventRecorder& Log() { return m_Log; }
	const CTempFolder& Folder() const { return *m_Folder; }
	std::string PresetsPath() const;

private:
	void Build(const SOptions& options);

	CEventRecorder m_Log;
	std::shared_ptr<CTempFolder> m_Folder;
	std::shared_ptr<CTestStaticSettings> m_Settings;
	CFakeFilter* m_Filter = nullptr;
	CFakeGUI* m_GUI = nullptr;
	std::unique_ptr<Pellix::Audio::Plugin::CAudioPluginInternalsBase> m_Core;
	std::unique_ptr<CHostInputParams> m_Inputs;
	std::unique_ptr<CHostOutputParams> m_Outputs;
};

// A state record as an XML document text, and the parsed form of such a text.
std::string SaveStateText(const Pellix::Audio::Plugin::CAudioPluginInternalsBase& core);
// The names of the root's children in document order.
std::vector<std::string> ChildNames(const std::string& xmlText, const std::string& path = "");
} // namespace PellixTest
