#include "Pellix/Audio/Plugin/CAudioPluginSkinGUI.h"

#include "Pellix/Core/CAutoLock.h"
#include "Pellix/Serialization/IDataStream.h"

#include <memory>

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

namespace
{
// The layout of the skin window's part of the record that holds its state as a nested object.
const int kWindowStateVersion = 2;
} // namespace

CAudioPluginSkinGUI::CAudioPluginSkinGUI() : m_UseGlobalSkin(true) {}

CAudioPluginSkinGUI::~CAudioPluginSkinGUI()
{
	SetConnections(nullptr);
}

void CAudioPluginSkinGUI::SetConnections(const IPluginGUIConnections* connections)
{
	const Core::CAutoLock lock(m_Lock);
	m_Connections.CopyFrom(connections);
}

bool CAudioPluginSkinGUI::Open(void*)
{
	return false;
}

bool CAudioPluginSkinGUI::Serialize(Serialization::IWriteDataStream& stream) const
{
	const Core::CAutoLock lock(m_Lock);
	WriteState(stream);
	return true;
}

bool CAudioPluginSkinGUI::DeSerialize(const Serialization::IReadDataStream& stream)
{
	const Core::CAutoLock lock(m_Lock);
	ReadState(stream);
	return true;
}

bool CAudioPluginSkinGUI::WriteState(Serialization::IWriteDataStream& stream) const
{
	bool ok = stream.WriteBool("useDefault", m_UseGlobalSkin);
	if (!m_UseGlobalSkin)
		ok = stream.WriteString("skinFile", m_SkinFile) && ok;
	ok = stream.WriteInt("version", kWindowStateVersion) && ok;
	ok = stream.WriteObject("state", m_WindowState) && ok;
	return ok;
}

// Missing fields keep what the editor holds; an empty stream therefore leaves the skin choice and
// empties only the window state, as a record without the state object does.
void CAudioPluginSkinGUI::ReadState(const Serialization::IReadDataStream& stream)
{
	bool useGlobalSkin = m_UseGlobalSkin;
	if (stream.ReadBool("useDefault", useGlobalSkin))
	{
		m_UseGlobalSkin = useGlobalSkin;
		char* text = nullptr;
		if (!m_UseGlobalSkin && stream.ReadString("skinFile", text))
		{
			const std::unique_ptr<char[]> owner(text);
			m_SkinFile = text != nullptr ? text : "";
		}
	}
	int version = 0;
	const bool versioned = stream.ReadInt("version", version) && version >= kWindowStateVersion;
	if (!versioned || !stream.ReadObject("state", m_WindowState))
		m_WindowState.Clear();
}

CGUIConnections CAudioPluginSkinGUI::GetConnections() const
{
	const Core::CAutoLock lock(m_Lock);
	return m_Connections;
}

bool CAudioPluginSkinGUI::UsesGlobalSkin() const
{
	const Core::CAutoLock lock(m_Lock);
	return m_UseGlobalSkin;
}

Core::CCharString CAudioPluginSkinGUI::GetSkinFile() const
{
	const Core::CAutoLock lock(m_Lock);
	return m_SkinFile;
}

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
