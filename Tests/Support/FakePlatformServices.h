// The platform seam of the widget toolkit for tests, installed for its own lifetime: system cursors
// are small Core Foundation stand-in objects counted while alive, points convert to the screen through
// the widget's GetScreenPosition, one native window can be made the key window, and system colours are
// set by the test.
#pragma once

#include "Pellix/GUI/IWidget.h"
#include "Pellix/GUI/PlatformServices.h"

#include <map>

namespace PellixTest
{

class CFakeNativeCursor : public StandIn::CoreFoundation::CCFObject
{
public:
	explicit CFakeNativeCursor(int id)
	    : CCFObject(static_cast<StandIn::CoreFoundation::ECFKind>(
	          static_cast<uint32_t>(StandIn::CoreFoundation::ECFKind::FirstExtension) + 90)),
	      m_Id(id)
	{
		++LiveCount();
	}

	int GetId() const { return m_Id; }
	static int& LiveCount()
	{
		static int count = 0;
		return count;
	}

protected:
	~CFakeNativeCursor() override { --LiveCount(); }

private:
	int m_Id;
};

class CFakePlatformServices : public Pellix::GUI::IPlatformServices
{
public:
	CFakePlatformServices() : m_Previous(Pellix::GUI::SetPlatformServices(this)) {}
	CFakePlatformServices(const CFakePlatformServices&) = delete;
	CFakePlatformServices& operator=(const CFakePlatformServices&) = delete;
	~CFakePlatformServices() override { Pellix::GUI::SetPlatformServices(m_Previous); }

	// Ids from 0 to 13 make a cursor; any other id none.
	CFTypeHandle CreateSystemCursor(int id) override
	{
		if (id < 0 || id > 13)
			return nullptr;
		++m_Created;
		return new CFakeNativeCursor(id);
	}
	CFTypeHandle GetDefaultCursor() override { return nullptr; }
	void ReleaseCursor(CFTypeHandle cursor) override
	{
		++m_Released;
		CFRelease(cursor);
	}
	void ConvertWidgetPointToScreen(const Pellix::GUI::IWidget& widget,
	                                Pellix::Core::C2DPoint& point) override
	{
		point += widget.GetScreenPosition();
	}
	bool IsInKeyWindow(const Pellix::GUI::IObject& object) override
	{
		return m_KeyWindow != nullptr && object.GetNativeWindow() == m_KeyWindow;
	}
	void CenterWindow(Pellix::GUI::IWindow&) override {}
	uint32_t GetSystemColor(int kind) override
	{
		std::map<int, uint32_t>::const_iterator colour = m_Colours.find(kind);
		return colour != m_Colours.end() ? colour->second : 0;
	}

	void SetKeyWindow(Pellix::GUI::NativeWindowHandle window) { m_KeyWindow = window; }
	void SetSystemColor(int kind, uint32_t colour) { m_Colours[kind] = colour; }
	int GetCreatedCursors() const { return m_Created; }
	int GetReleasedCursors() const { return m_Released; }
	static int GetLiveCursors() { return CFakeNativeCursor::LiveCount(); }

private:
	Pellix::GUI::IPlatformServices* m_Previous;
	Pellix::GUI::NativeWindowHandle m_KeyWindow = nullptr;
	std::map<int, uint32_t> m_Colours;
	int m_Created = 0;
	int m_Released = 0;
};

} // namespace PellixTest
