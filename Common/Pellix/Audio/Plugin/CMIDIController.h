// The MIDI settings of one plug-in instance. It only holds them: the host adapter, the state record,
// the global settings and the editor read and update them.
#pragma once

#include "Pellix/Audio/Plugin/IMIDIController.h"
#include "Pellix/Core/CEventProvider.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

// The list sizes are fixed at construction. No lock: the settings and the message guard their own
// values.
class CMIDIController : public virtual IMIDIController
{
public:
	// The input list has one setting per host input parameter ("Bypass" included); the output and
	// automation lists one per output parameter.
	CMIDIController(int inputCount, int outputCount);
	CMIDIController(const CMIDIController&) = delete;
	CMIDIController& operator=(const CMIDIController&) = delete;
	~CMIDIController() override = default;

	const CMIDICCSettings& GetInputCCSettings() const override { return m_InputCCSettings; }
	CMIDICCSettings& GetInputCCSettings() override { return m_InputCCSettings; }
	const CMIDICCSettings& GetOutputCCSettings() const override { return m_OutputCCSettings; }
	CMIDICCSettings& GetOutputCCSettings() override { return m_OutputCCSettings; }
	const CAutomationSettings& GetAutomationSettings() const override { return m_AutomationSettings; }
	CAutomationSettings& GetAutomationSettings() override { return m_AutomationSettings; }
	IMIDICCMessage& GetLastCCMessage() override { return m_LastCCMessage; }
	// Offered to listeners; the controller itself never notifies it.
	Core::IEventProvider& GetEvent() { return m_Event; }

private:
	CMIDICCSettings m_InputCCSettings;
	CMIDICCSettings m_OutputCCSettings;
	CAutomationSettings m_AutomationSettings;
	CMIDICCMessage m_LastCCMessage;
	Core::CEventProvider m_Event;
};

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
