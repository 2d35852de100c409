// Everything an instance knows about MIDI control: the CC mapping of each host input parameter and
// of each output parameter, the automation choice of each output parameter and the last control
// change received.
#pragma once

#include "Pellix/Audio/Plugin/CAutomationSetting.h"
#include "Pellix/Audio/Plugin/CMIDICCMessage.h"
#include "Pellix/Audio/Plugin/CMIDICCSetting.h"
#include "Pellix/CoreUtilities/TDynamicCollection.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

// Lists of settings held by value; seen through interfaces they are vectors of IMIDICCSetting or
// IAutomationSetting, and they are written and read as lists of records.
typedef CoreUtilities::TDynamicCollection<CMIDICCSetting, IMIDICCSetting> CMIDICCSettings;
typedef CoreUtilities::TDynamicCollection<CAutomationSetting, IAutomationSetting> CAutomationSettings;

class IMIDIController
{
public:
	virtual const CMIDICCSettings& GetInputCCSettings() const = 0;
	virtual CMIDICCSettings& GetInputCCSettings() = 0;
	virtual const CMIDICCSettings& GetOutputCCSettings() const = 0;
	virtual CMIDICCSettings& GetOutputCCSettings() = 0;
	virtual const CAutomationSettings& GetAutomationSettings() const = 0;
	virtual CAutomationSettings& GetAutomationSettings() = 0;
	virtual IMIDICCMessage& GetLastCCMessage() = 0;
	virtual ~IMIDIController() = default;
};

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
