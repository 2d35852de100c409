/*
 * Tests the string field that edits a capture string, driving it with mouse presses injected into
 * a native test window. The fixture hosts the field in a light-widget adapter and logs the
 * string's capture-start, value-change and capture-end events into one comma-separated log, which
 * each test takes and clears. A left click opens the fine-edit dialog at the pointer and starts a
 * capture. A right press resets the string to its default in one start–end gesture. Destroying the
 * field ends the capture that its shown dialog started.
 */
#include "Platform/Pellix/DataModel/GUIWidgets/CGUIStringEditableViewer.h"

#include "Pellix/DataModel/Objects/CCaptureString.h"
#include "Platform/Pellix/GUI/CLightWidgetAdapter.h"
#include "StandIn/AppKit/Testing.h"
#include "Graphics/TestFonts.h"
#include "Support/FunctionCommand.h"
#include "Support/NativeControlTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using Pellix::Core::C2DPoint;
using Pellix::DataModel::GUIWidgets::CGUIStringEditableViewer;
using Pellix::DataModel::GUIWidgets::CGUISysStringFineEditDialog;
namespace Testing = StandIn::AppKit::Testing;

// A text field of 60 × 20 hosted at (20, 30) of the test window's parent widget, over a string whose
// gestures and changes are logged: "S", the new text, "E".
class StringEditableViewer : public PellixTest::CNativeControlTest
{
protected:
	// The adapter is made with false, so the field stays owned by m_Field. This is why the adapter
	// is always reset before the field.
	StringEditableViewer()
	    : m_Field(new CGUIStringEditableViewer(m_String, true)), m_Adapter(new Pellix::GUI::CLightWidgetAdapter(m_Field.get(), false)),
	      m_Started([this] { Add("S"); }), m_Changed([this] { Add(m_String.GetValue()); }), m_Ended([this] { Add("E"); })
	{
		m_String.GetInfo().SetName("Title");
		m_String.GetInfo().SetDefaultValue("untitled");
		m_String.SetValue("untitled");
		m_Field->GetGraphics()->SetSize(C2DPoint(60, 20));
		m_Adapter->SetPosition(C2DPoint(20, 30));
		EXPECT_TRUE(m_Adapter->Create(&m_Host));
		// The listeners are attached only after setup, so the initial value and the creation put
		// nothing in the log.
		m_String.GetCaptureStartedEvent().AddListener(&m_Started);
		m_String.GetValueChangedEvent().AddListener(&m_Changed);
		m_String.GetCaptureEndedEvent().AddListener(&m_Ended);
	}
	// Members are destroyed in reverse order, so the commands go before m_String. They are taken
	// off its events here so that the string keeps no pointer to them.
	~StringEditableViewer() override
	{
		m_Adapter.reset();
		m_String.GetCaptureStartedEvent().RemoveListener(&m_Started);
		m_String.GetValueChangedEvent().RemoveListener(&m_Changed);
		m_String.GetCaptureEndedEvent().RemoveListener(&m_Ended);
	}
	// Joins entries with ", ". For example, S, then untitled, then E gives "S, untitled, E".
	void Add(const std::string& entry) { m_Log += (m_Log.empty() ? "" : ", ") + entry; }
	// Returns the log and leaves it empty, so each expectation sees only what happened since the
	// last take.
	std::string TakeStringLog()
	{
		std::string log;
		log.swap(m_Log);
		return log;
	}
	void Press(NSEventType type)
	{
		// (10, 5) of the adapter lies inside the 60 × 20 field and is converted to window
		// coordinates.
		Testing::InjectMouse(m_Window, type, PellixTest::InWindow(*m_Adapter, C2DPoint(10, 5)));
	}

	// Declared first, so the test fonts are installed before the field and its adapter are made.
	const bool m_Fonts = PellixTest::InstallTestFonts();
	Pellix::DataModel::Objects::CCaptureString m_String;
	std::unique_ptr<CGUIStringEditableViewer> m_Field;
	// Goes before the field it hosts.
	std::unique_ptr<Pellix::GUI::CLightWidgetAdapter> m_Adapter;
	std::string m_Log;
	PellixTest::CFunctionCommand m_Started;
	PellixTest::CFunctionCommand m_Changed;
	PellixTest::CFunctionCommand m_Ended;
};

TEST_F(StringEditableViewer, AClickOpensTheDialogAtThePointerAndTheSecondClickOfADoubleOnlyForwards)
{
	Press(NSLeftMouseDown);
	Press(NSLeftMouseUp);
	CGUISysStringFineEditDialog* dialog = m_Field->GetDialog();
	ASSERT_NE(nullptr, dialog);
	EXPECT_TRUE(dialog->IsCreated());
	EXPECT_EQ("S", TakeStringLog());
	// The dialog opens where the press was: point (10, 5) of the field in screen coordinates.
	C2DPoint pointer(10, 5);
	m_Field->ConvertToScreen(pointer);
	EXPECT_EQ(pointer, dialog->GetPosition());

	// No clock advance here, so this press is the second click of a double click. It must reuse
	// the open dialog.
	Press(NSLeftMouseDown);
	Press(NSLeftMouseUp);
	EXPECT_EQ(dialog, m_Field->GetDialog()) << "the double click's second click opened another";
}

TEST_F(StringEditableViewer, ARightPressResetsToTheDefaultInOneGesture)
{
	// The value starts away from the default, and its own change is cleared from the log.
	m_String.SetValue("mine");
	TakeStringLog();
	Press(NSRightMouseDown);
	Press(NSRightMouseUp);
	EXPECT_EQ("S, untitled, E", TakeStringLog());
	// Apart, so that the next press is no double click.
	Testing::Clock::Advance(1.0);
	Press(NSRightMouseDown);
	Press(NSRightMouseUp);
	// A second reset still starts and ends a capture but logs no value, because nothing changed.
	EXPECT_EQ("S, E", TakeStringLog()) << "already at the default";
}

TEST_F(StringEditableViewer, DestroyingTheFieldClosesAndDeletesItsShownDialog)
{
	Press(NSLeftMouseDown);
	Press(NSLeftMouseUp);
	ASSERT_NE(nullptr, m_Field->GetDialog());
	id window = static_cast<id>(m_Field->GetDialog()->GetNativeHandle());
	ASSERT_NE(nullptr, window);
	EXPECT_NE(NO, msg<BOOL>(window, PellixTest::Sel("isVisible")));
	// The adapter goes before the field, as in the destructor. Destroying the field ends the
	// dialog's capture, so only E follows S.
	m_Adapter.reset();
	m_Field.reset();
	EXPECT_EQ("S, E", TakeStringLog());
}

} // namespace
