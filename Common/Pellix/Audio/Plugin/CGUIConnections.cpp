/*
 * Fills a connections record from any connection table. It goes entry by entry through the table's
 * getters, so the record no longer depends on the table object afterwards.
 */
#include "Pellix/Audio/Plugin/CGUIConnections.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

void CGUIConnections::CopyFrom(const IPluginGUIConnections* table)
{
	// A null table resets the record by assigning a default one, so every pointer becomes null.
	if (table == nullptr)
	{
		*this = CGUIConnections();
		return;
	}
	// Only the pointers are copied: the objects they point at are shared with the table's owner.
	m_PluginInfo = table->GetPluginInfo();
	m_ProcessInfo = table->GetProcessInfo();
	m_InputParams = table->GetInputParams();
	m_OutputParams = table->GetOutputParams();
	m_OutputCurves = table->GetOutputCurves();
	m_OutputStrings = table->GetOutputStrings();
	m_OutputSurfaces = table->GetOutputSurfaces();
	m_PluginModel = table->GetPluginModel();
	m_PluginState = table->GetPluginState();
	m_HistoryManager = table->GetHistoryManager();
	m_MIDIController = table->GetMIDIController();
	m_DefaultSettings = table->GetDefaultSettings();
	m_MIDIInputUseDefault = table->GetMIDIInputUseDefault();
	m_MIDIOutputUseDefault = table->GetMIDIOutputUseDefault();
	m_AutomationOutputUseDefault = table->GetAutomationOutputUseDefault();
	m_Presets = table->GetPresets();
	m_DataPaths = table->GetDataPaths();
}

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
