// The "MIDI Input" and "MIDI Output" tabs of the settings dialog: the MIDI CC mapping of every
// parameter of one direction, the Learn function and the "All Parameters " row. For now the pane
// keeps what it is given and shows an empty page, so that the dialog's tabs are already complete.
#pragma once

#include "Pellix/Audio/Plugin/Editor/CSettingsPane.h"
#include "Pellix/Audio/Plugin/IMIDICCMessage.h"
#include "Pellix/Audio/Plugin/IMIDICCSetting.h"
#include "Pellix/Containers/IVector.h"
#include "Pellix/Core/TValue.h"
#include "Pellix/DataModel/TICaptureObject.h"

#include <vector>

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

class CMIDICCSettingsPane : public CSettingsPane
{
public:
	typedef std::vector<const DataModel::IConstCaptureParam*> ParamList;

	// Nothing is owned; a null use-global value leaves the "Use global setting" row out.
	CMIDICCSettingsPane(const IConstMIDICCMessage* lastMessage, const ParamList& params,
	                    Containers::IVector<IMIDICCSetting>* settings, Core::TValue<bool>* useGlobal);
	~CMIDICCSettingsPane() override;

	bool OnCreate(const GUI::IWindowCreateEvent& event) override;
	void OnDestroy(const GUI::IEvent& event) override;

	// False (input) until the dialog marks its output pane.
	void SetOutput(bool output) { m_Output = output; }
	bool IsOutput() const { return m_Output; }

private:
	void CleanUp();

	const IConstMIDICCMessage* m_LastMessage;
	ParamList m_Params;
	Containers::IVector<IMIDICCSetting>* m_Settings;
	bool m_Output = false;
	Core::TValue<bool>* m_UseGlobal;
};

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
