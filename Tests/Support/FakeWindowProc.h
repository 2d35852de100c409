// A native-event procedure that records the events handed to the platform's default handling by the
// names of their native events ("mouse, key").
#pragma once

#include "Pellix/GUI/IEvent.h"
#include "Pellix/GUI/ISystemObject.h"

#include <string>

namespace PellixTest
{

class CFakeWindowProc : public virtual Pellix::GUI::IWindowProc
{
public:
	void DefaultProc(Pellix::GUI::INativeEvent& event) override
	{
		if (!m_Log.empty())
			m_Log += ", ";
		m_Log += event.GetSelector() != nullptr ? event.GetSelector() : "?";
		++m_Count;
	}

	const std::string& GetLog() const { return m_Log; }
	int GetCount() const { return m_Count; }

private:
	std::string m_Log;
	int m_Count = 0;
};

} // namespace PellixTest
