/*
 * Drives the platform fine-edit dialogs through the opener a parameter control holds, using
 * injected keys and key-window changes, and reads the parameter's gesture log: "S" when a visit
 * starts, "V" with each value set and "E" when it ends. The fixture builds the parameter first,
 * then the text widget, host, control and log that refer to it. It hosts the widget in the test
 * window and clears the log, so each test sees only its own entries. Opening through m_Opener
 * means a second Open replaces the shown dialog. The tests check that each way out tried here,
 * deletion included, ends the gesture it started.
 */
#include "Platform/Pellix/DataModel/GUIWidgets/CGUISysParamFineEditDialog.h"

#include "Pellix/DataModel/Controls/CParamControl.h"
#include "Pellix/DataModel/GUIWidgets/CParamFineEditDialogOpener.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/DataModel/Objects/CCaptureString.h"
#include "StandIn/AppKit/Testing.h"
#include "StandIn/CoreFoundation/CFString.h"
#include "Graphics/TestFonts.h"
#include "Support/NativeControlTest.h"
#include "Support/ParamGestureLog.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using Pellix::Core::C2DPoint;
using Pellix::DataModel::Controls::CParamControl;
using Pellix::DataModel::GUIWidgets::CGUIParamTextWidget;
using Pellix::DataModel::GUIWidgets::CGUISysParamFineEditDialog;
using Pellix::DataModel::GUIWidgets::CGUISysStringFineEditDialog;
using Pellix::DataModel::GUIWidgets::CParamFineEditDialogOpener;
using Pellix::DataModel::Objects::CCaptureParam;
using PellixTest::Sel;
namespace Testing = StandIn::AppKit::Testing;

// A light widget hosted at (20, 30) of the test window's parent widget, and a real parameter with a
// unit; the dialogs open through the opener the knob-like controls hold.
class FineEditDialog : public PellixTest::CNativeControlTest
{
protected:
	FineEditDialog() : m_Widget(m_Param), m_Host(&m_Widget, false), m_Control(m_Param), m_Log(m_Param)
	{
		m_Param.GetParamInfo().SetName("Gain");
		m_Param.GetParamInfo().SetUnit("dB");
		// Range -15 to 15 with value 0.5; the dialog shows 0.5 as "0.500000", and Return clamps
		// typed values into this range.
		PellixTest::DescribeParam(m_Param, 2, -15.0f, 15.0f, 0.5f);
		m_Host.SetPosition(C2DPoint(20, 30));
		m_Host.SetSize(C2DPoint(40, 20));
		// The fixture's own m_Host hides the base class member of that name, so the base host is
		// reached through m_Host0.
		EXPECT_TRUE(m_Host.Create(&m_Host0()));
		// Drops the entries written while the parameter was described, so each test's log starts
		// empty.
		m_Log.TakeLog();
	}
	Pellix::GUI::IWidget& m_Host0() { return CNativeControlTest::m_Host; }

	CGUISysParamFineEditDialog* Open()
	{
		// The position is where the dialog is asked to appear; the title, text and unit come from
		// the widget and control.
		m_Opener.Open(m_Widget, m_Control, C2DPoint(100, 120));
		return static_cast<CGUISysParamFineEditDialog*>(m_Opener.GetDialog());
	}
	static id Window(CGUISysParamFineEditDialog& dialog) { return static_cast<id>(dialog.GetNativeHandle()); }
	static std::string Shown(const Pellix::GUI::IWidget& box) { return Text(msg<id>(View(box), Sel("stringValue"))); }
	static void Type(const char* text)
	{
		for (const char* c = text; *c != '\0'; ++c)
		{
			// Each character goes in as its own key down and key up, so "\r" in a string presses
			// Return.
			const char key[2] = {*c, '\0'};
			Testing::InjectKey(key, key, 0, true);
			Testing::InjectKey(key, key, 0, false);
		}
	}

	// Before any font is made (the label's drawer makes one).
	const bool m_Fonts = PellixTest::InstallTestFonts();
	// Declared before the widget, control and log, which take it in the constructor's initializer
	// list, so it is built before them.
	CCaptureParam m_Param;
	CGUIParamTextWidget m_Widget;
	Pellix::GUI::CLightWidgetAdapter m_Host;
	CParamControl m_Control;
	PellixTest::CParamGestureLog m_Log;
	CParamFineEditDialogOpener m_Opener;
};

TEST_F(FineEditDialog, OpensTitledWithTheBareNumberSelectedBesideTheUnit)
{
	CGUISysParamFineEditDialog* dialog = Open();
	ASSERT_NE(nullptr, dialog);
	ASSERT_TRUE(dialog->IsCreated());
	EXPECT_EQ("S", m_Log.TakeLog());
	EXPECT_EQ("Gain", Text(msg<id>(Window(*dialog), Sel("title"))));
	EXPECT_EQ("0.500000", Shown(dialog->GetEditBox()));
	EXPECT_STREQ("dB", dialog->GetUnitLabel().GetViewer().GetValue());
	EXPECT_TRUE(dialog->GetEditBox().HasFocus());
	id editor = msg<id>(View(dialog->GetEditBox()), Sel("currentEditor"));
	ASSERT_NE(nullptr, editor);
	// 8 is the length of "0.500000", so the whole number is selected and typing replaces it.
	EXPECT_EQ(8u, msg<NSRange>(editor, Sel("selectedRange")).length);
	const int labelWidth = dialog->GetUnitLabel().GetSize().x;
	EXPECT_GT(labelWidth, 0);
	// The content is the 75-wide edit box, a 2 gap and the unit label; for example, a 20-wide
	// label gives 97.
	EXPECT_EQ(75 + 2 + labelWidth, dialog->GetContentWidget()->GetSize().x);
	EXPECT_TRUE(dialog->HasFocus()) << "the key window";

	// An integer parameter shows no decimals.
	PellixTest::DescribeParam(m_Param, 1, 0.0f, 10.0f, 3.0f);
	// Reopening replaces the first dialog with one that reads the parameter as it now is.
	dialog = Open();
	EXPECT_EQ("3", Shown(dialog->GetEditBox()));
}

TEST_F(FineEditDialog, ReturnSetsTheClampedValueAndEveryWayOutClosesAndEndsTheGesture)
{
	struct SCase
	{
		const char* name;
		std::function<void(CGUISysParamFineEditDialog&)> leave;
		const char* log;
	} cases[] = {
	    {"Return", [](CGUISysParamFineEditDialog&) { Type("12.5\r"); }, "S, V12.5, E"},
	    {"beyond the range", [](CGUISysParamFineEditDialog&) { Type("99\r"); }, "S, V15, E"},
	    {"Escape", [](CGUISysParamFineEditDialog&) { Testing::InjectKey("\x1b", "\x1b", 0, true); }, "S, E"},
	    {"key status lost", [this](CGUISysParamFineEditDialog&) {
		     // Making the test window key takes key status away from the dialog.
		     msg<void>(m_Window, Sel("makeKeyAndOrderFront:"), static_cast<id>(nullptr));
	     }, "S, E"},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		m_Param.SetValue(0.5f);
		m_Log.TakeLog();
		CGUISysParamFineEditDialog* dialog = Open();
		c.leave(*dialog);
		// A close caused by losing key status runs after the event, so the loop must run before
		// IsCreated is checked.
		Testing::RunUntilIdle();
		EXPECT_EQ(c.log, m_Log.TakeLog());
		EXPECT_FALSE(dialog->IsCreated());
	}
}

TEST_F(FineEditDialog, DeletingAShownDialogEndsItsGestureSoAReopenIsAGestureOfItsOwn)
{
	Open();
	Open();
	// The second Open ends the first dialog's gesture before starting its own.
	EXPECT_EQ("S, E, S", m_Log.TakeLog());
	m_Opener.Open(m_Widget, m_Control, C2DPoint(0, 0));
	// Destroying the opener deletes the shown dialog, which logs the final "E". Constructing it
	// again in place keeps the fixture's own destructor from running on a destroyed member.
	m_Opener.~CParamFineEditDialogOpener();
	new (&m_Opener) CParamFineEditDialogOpener();
	EXPECT_EQ("E, S, E", m_Log.TakeLog());
}

TEST_F(FineEditDialog, LosingTheKeyStatusClosesAfterTheEventAndAPendingCloseGoesWithTheDialog)
{
	CGUISysParamFineEditDialog* dialog = Open();
	msg<void>(m_Window, Sel("makeKeyAndOrderFront:"), static_cast<id>(nullptr));
	// Still alive here because the close is deferred out of the event that took key status.
	EXPECT_TRUE(dialog->IsCreated()) << "closed within the event";
	Testing::RunUntilIdle();
	EXPECT_FALSE(dialog->IsCreated());
	EXPECT_EQ("S, E", m_Log.TakeLog());

	// Deleted with its close still pending: the close never runs.
	Open();
	msg<void>(m_Window, Sel("makeKeyAndOrderFront:"), static_cast<id>(nullptr));
	// Replaces the dialog whose close is still pending; the idle run then leaves the new dialog
	// open, so no second "E" appears.
	m_Opener.Open(m_Widget, m_Control, C2DPoint(0, 0));
	Testing::RunUntilIdle();
	EXPECT_EQ("S, E, S", m_Log.TakeLog());
}

// A panel whose window has no content view.
class CContentlessDialog : public CGUISysParamFineEditDialog
{
public:
	using CGUISysParamFineEditDialog::CGUISysParamFineEditDialog;
	// With no content widget, Open refuses to create the panel, yet the gesture it started is
	// still ended.
	Pellix::GUI::IWidget* GetContentWidget() const override { return nullptr; }
};

TEST_F(FineEditDialog, ACreationRefusedForWantOfContentStillEndsTheGesture)
{
	CContentlessDialog dialog(m_Control);
	dialog.Open(m_Widget.GetNativeWindow(), C2DPoint(0, 0));
	EXPECT_FALSE(dialog.IsCreated());
	EXPECT_EQ("S, E", m_Log.TakeLog());
}

TEST_F(FineEditDialog, RebindingTheControlWhileOpenEditsTheNewParameter)
{
	CCaptureParam other;
	other.GetParamInfo().SetUnit("Hz");
	PellixTest::DescribeParam(other, 2, 0.0f, 100.0f, 7.0f);
	PellixTest::CParamGestureLog otherLog(other);
	CGUISysParamFineEditDialog* dialog = Open();
	// Rebinding ends the visit on m_Param and starts one on other, and the dialog takes its unit
	// and value from other.
	m_Control.Connect(other);
	// The visit's gesture moves to the new parameter.
	EXPECT_EQ("S, E", m_Log.TakeLog());
	EXPECT_STREQ("Hz", dialog->GetUnitLabel().GetViewer().GetValue());
	EXPECT_EQ("7.000000", Shown(dialog->GetEditBox()));
	// Selects "7.000000" so that typed "42" replaces it.
	dialog->GetEditBox().SelectAll();
	Type("42\r");
	EXPECT_EQ("S, V42, E", otherLog.TakeLog());
	// The unit label keeps following the control's binding after Return closed the dialog.
	m_Control.Connect(m_Param);
	EXPECT_STREQ("dB", dialog->GetUnitLabel().GetViewer().GetValue());
}

TEST_F(FineEditDialog, TheStringDialogEditsPerKeystrokeInOneGesture)
{
	Pellix::DataModel::Objects::CCaptureString string;
	string.GetInfo().SetName("Title");
	std::string log;
	PellixTest::CFunctionCommand started([&] { log += "S "; });
	PellixTest::CFunctionCommand changed([&] { log += std::string(string.GetValue()) + " "; });
	PellixTest::CFunctionCommand ended([&] { log += "E"; });
	string.GetCaptureStartedEvent().AddListener(&started);
	string.GetValueChangedEvent().AddListener(&changed);
	string.GetCaptureEndedEvent().AddListener(&ended);
	{
		CGUISysStringFineEditDialog dialog(string);
		dialog.Open(m_Widget.GetNativeWindow(), C2DPoint(5, 5));
		ASSERT_TRUE(dialog.IsCreated());
		EXPECT_EQ("Title", Text(msg<id>(static_cast<id>(dialog.GetNativeHandle()), Sel("title"))));
		// Only the edit box, with no unit label and gap beside it.
		EXPECT_EQ(C2DPoint(75, 23), dialog.GetContentWidget()->GetSize());
		Type("ok\r");
		EXPECT_FALSE(dialog.IsCreated());
	}
	// Each keystroke writes the whole text so far ("o", then "ok") inside one gesture, and Return
	// ends it.
	EXPECT_EQ("S o ok E", log);
	string.GetCaptureStartedEvent().RemoveListener(&started);
	string.GetValueChangedEvent().RemoveListener(&changed);
	string.GetCaptureEndedEvent().RemoveListener(&ended);
}

} // namespace
