// The plug-in's editor object. For now it has no skin window: it keeps the connections it is given
// and its state record, so that plug-in states keep the editor's part unchanged, and it cannot open a
// view. The skin-based editor replaces this class in the same place.
#pragma once

#include "Pellix/Audio/Plugin/CGUIConnections.h"
#include "Pellix/Audio/Plugin/IPluginGUI.h"
#include "Pellix/Core/CCharString.h"
#include "Pellix/Serialization/CMemDataObject.h"
#include "Pellix/System/CCriticalSection.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

class CAudioPluginSkinGUI : public virtual IPluginGUI
{
public:
	CAudioPluginSkinGUI();
	CAudioPluginSkinGUI(const CAudioPluginSkinGUI&) = delete;
	CAudioPluginSkinGUI& operator=(const CAudioPluginSkinGUI&) = delete;
	~CAudioPluginSkinGUI() override;

	void OnIdle() override {}
	void SetConnections(const IPluginGUIConnections* connections) override;
	// There is no skin window to show yet: always false, and nothing is created in the parent view.
	bool Open(void* parentView) override;
	void Close() override {}

	// The editor record: "useDefault", "skinFile" (only when the preset has a skin of its own),
	// "version" 2 and the skin window's "state" object.
	bool Serialize(Serialization::IWriteDataStream& stream) const override;
	bool DeSerialize(const Serialization::IReadDataStream& stream) override;
	virtual bool WriteState(Serialization::IWriteDataStream& stream) const;
	virtual void ReadState(const Serialization::IReadDataStream& stream);

	// Copies of what the editor holds, taken under its lock.
	CGUIConnections GetConnections() const;
	bool UsesGlobalSkin() const;
	Core::CCharString GetSkinFile() const;

private:
	bool m_UseGlobalSkin;
	Core::CCharString m_SkinFile;
	CGUIConnections m_Connections;
	// The skin window's kept state, held as it was read so that it is written back unchanged.
	Serialization::CMemDataObject m_WindowState;
	// The plug-in core may connect and store the state from another thread than the host's.
	mutable System::CCriticalSection m_Lock;
};

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
