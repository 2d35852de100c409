// The connection table as a plain record of seventeen pointers, written directly by its owner; the
// plug-in model and the editor each keep a copy of the table they are given.
#pragma once

#include "Pellix/Audio/Plugin/IPluginGUIConnections.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

class CGUIConnections : public virtual IPluginGUIConnections
{
public:
	CGUIConnections() = default;
	CGUIConnections(const CGUIConnections& other) = default;
	CGUIConnections& operator=(const CGUIConnections& other) = default;
	~CGUIConnections() override = default;

	const DataModel::Objects::IConstProductInfo* GetPluginInfo() const override { return m_PluginInfo; }
	const DSP::IProcessInfo* GetProcessInfo() const override { return m_ProcessInfo; }
	Containers::IVector<DataModel::ICaptureParam>* GetInputParams() const override { return m_InputParams; }
	Containers::IVector<DataModel::IConstCaptureParam>* GetOutputParams() const override
	{
		return m_OutputParams;
	}
	IOutputCurveFactories* GetOutputCurves() const override { return m_OutputCurves; }
	IOutputStringFactories* GetOutputStrings() const override { return m_OutputStrings; }
	IOutputSurfaceFactories* GetOutputSurfaces() const override { return m_OutputSurfaces; }
	IAudioPluginModel* GetPluginModel() const override { return m_PluginModel; }
	Serialization::ISerializable* GetPluginState() const override { return m_PluginState; }
	Serialization::IHistoryManager* GetHistoryManager() const override { return m_HistoryManager; }
	IMIDIController* GetMIDIController() const override { return m_MIDIController; }
	IAudioPluginDefaultSettings* GetDefaultSettings() const override { return m_DefaultSettings; }
	Core::TIValue<bool>* GetMIDIInputUseDefault() const override { return m_MIDIInputUseDefault; }
	Core::TIValue<bool>* GetMIDIOutputUseDefault() const override { return m_MIDIOutputUseDefault; }
	Core::TIValue<bool>* GetAutomationOutputUseDefault() const override
	{
		return m_AutomationOutputUseDefault;
	}
	Containers::IVector<IPreset>* GetPresets() const override { return m_Presets; }
	const IAudioPluginDataPath* GetDataPaths() const override { return m_DataPaths; }

	// Takes all seventeen entries of the table through its operations; null clears them all.
	void CopyFrom(const IPluginGUIConnections* table);

	// Declared in this order; the operations put the curves before the strings and the presets
	// before the data paths.
	const DataModel::Objects::IConstProductInfo* m_PluginInfo = nullptr;
	const DSP::IProcessInfo* m_ProcessInfo = nullptr;
	Containers::IVector<DataModel::ICaptureParam>* m_InputParams = nullptr;
	Containers::IVector<DataModel::IConstCaptureParam>* m_OutputParams = nullptr;
	IOutputStringFactories* m_OutputStrings = nullptr;
	IOutputCurveFactories* m_OutputCurves = nullptr;
	IOutputSurfaceFactories* m_OutputSurfaces = nullptr;
	IAudioPluginModel* m_PluginModel = nullptr;
	Serialization::ISerializable* m_PluginState = nullptr;
	Serialization::IHistoryManager* m_HistoryManager = nullptr;
	IMIDIController* m_MIDIController = nullptr;
	IAudioPluginDefaultSettings* m_DefaultSettings = nullptr;
	Core::TIValue<bool>* m_MIDIInputUseDefault = nullptr;
	Core::TIValue<bool>* m_MIDIOutputUseDefault = nullptr;
	Core::TIValue<bool>* m_AutomationOutputUseDefault = nullptr;
	const IAudioPluginDataPath* m_DataPaths = nullptr;
	Containers::IVector<IPreset>* m_Presets = nullptr;
};

// Hands the table to the plug-in model, then to the editor when there is one (anything with a
// SetConnections taking a table pointer).
template <class Model, class Editor>
void ConnectGUI(const IPluginGUIConnections& table, Model& model, Editor* editor)
{
	model.SetConnections(&table);
	if (editor != nullptr)
		editor->SetConnections(&table);
}

// The editor lets go first: it works through objects that the model may still be serving.
template <class Model, class Editor> void DisconnectGUI(Model& model, Editor* editor)
{
	if (editor != nullptr)
		editor->SetConnections(nullptr);
	model.SetConnections(nullptr);
}

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
