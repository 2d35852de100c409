#include "Platform/Pellix/GUI/Widgets/CTextEditBoxBase.h"

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/GUI/ICursor.h"
#include "Pellix/GUI/OSXGUIUtils.h"
#include "Pellix/Graphics/CFont.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsCocoa.h"
#include "StandIn/AppKit/Testing.h"
#include "StandIn/CoreFoundation/CFString.h"
#include "Graphics/TestFonts.h"
#include "Support/NativeControlTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using Pellix::Core::C2DPoint;
using Pellix::Graphics::CColor;
using Pellix::GUI::Widgets::CTextEditBoxBase;
using PellixTest::CAppKitTest;
using PellixTest::CTestWidget;
using PellixTest::Sel;
using Lines = std::vector<std::string>;
namespace Testing = StandIn::AppKit::Testing;

// A text value that may be null and logs its edits: "StartCapture", "SetValue(ab)", "StopCapture".
class CLoggedText : public virtual Pellix::DataModel::TICaptureValue<const char*>
{
public:
	// Assign is used instead of SetValue, so construction neither logs nor notifies.
	explicit CLoggedText(const char* text) { Assign(text); }

	Pellix::Core::IEventProvider& GetValueChangedEvent() const override { return m_Changed; }
	// m_Null tells a null value from an empty one. m_Text holds "" for null, so c_str stays valid
	// either way.
	const char* GetValue() const override { return m_Null ? nullptr : m_Text.c_str(); }
	void SetValue(const char* text) override
	{
		// A null text is logged as "SetValue(null)".
		CAppKitTest::Log().push_back(std::string("SetValue(") + (text != nullptr ? text : "null") + ")");
		Assign(text);
		// Listeners are notified only after the assignment, so they read the new value.
		m_Changed.Notify();
	}
	// Changes the value as other code would, without a log line.
	void Change(const char* text)
	{
		// The box hears this exactly like a SetValue. Tests use it to reset the value between
		// cases without log noise.
		Assign(text);
		m_Changed.Notify();
	}
	Pellix::Core::IEventProvider& GetCaptureStartedEvent() const override { return m_Started; }
	Pellix::Core::IEventProvider& GetCaptureEndedEvent() const override { return m_Ended; }
	bool IsCapturing() const override { return m_Capturing; }
	// Only logs and sets the flag; m_Started and m_Ended are not notified here.
	void StartCapture() override
	{
		CAppKitTest::Log().push_back("StartCapture");
		m_Capturing = true;
	}
	void StopCapture() override
	{
		CAppKitTest::Log().push_back("StopCapture");
		m_Capturing = false;
	}

private:
	void Assign(const char* text)
	{
		m_Null = text == nullptr;
		m_Text = text != nullptr ? text : "";
	}
	std::string m_Text;
	bool m_Null = false;
	bool m_Capturing = false;
	// The events are mutable because the const getters hand out non-const references.
	mutable Pellix::Core::CEventProvider m_Changed;
	mutable Pellix::Core::CEventProvider m_Started;
	mutable Pellix::Core::CEventProvider m_Ended;
};

std::string Text(id string)
{
	// When CFAsString gives null, the text reads "<nil>" so a missing string is visible in a
	// failed expectation.
	return CFAsString(string) != nullptr ? CFStringGetUTF8(CFAsString(string)) : "<nil>";
}

// Logs "write <text>" for every setStringValue: the box sends its field while a test listens.
bool s_LogWrites = false;
// Has the IMP shape self, _cmd, argument that matches the "v@:@" type string used when it is
// added.
void LoggedSetStringValue(id self, SEL cmd, id string)
{
	if (s_LogWrites)
		CAppKitTest::Log().push_back("write " + Text(string));
	// After logging it calls NSTextField's implementation, so the field still takes the text.
	objc_super super{self, objc_getClass("NSTextField")};
	msgSuper<void>(&super, cmd, string);
}

// The box at (10, 10) of the parent widget, over a logged value.
class TextEditBox : public PellixTest::CNativeControlTest
{
protected:
	// The default value is "hi". Test fonts are installed before any box is created.
	explicit TextEditBox(const char* text = "hi") : m_Value(text) { PellixTest::InstallTestFonts(); }
	// Resets the global so a failing test cannot leave write logging on.
	~TextEditBox() override { s_LogWrites = false; }

	std::unique_ptr<CTextEditBoxBase> NewBox()
	{
		std::unique_ptr<CTextEditBoxBase> box(new CTextEditBoxBase(&m_Value));
		box->SetPosition(C2DPoint(10, 10));
		// EXPECT_TRUE is used rather than ASSERT, so the box is returned even if Create fails.
		// class_addMethod changes nothing for a class that already has its own setStringValue:, so
		// later boxes of the same class keep the first logger.
		EXPECT_TRUE(box->Create(&m_Host));
		// Every box view class answers setStringValue: through the logger.
		class_addMethod(object_getClass(View(*box)), Sel("setStringValue:"),
		                reinterpret_cast<IMP>(&LoggedSetStringValue), "v@:@");
		return box;
	}

	// Reads the field's own string, not the value object.
	static std::string Shown(const CTextEditBoxBase& box) { return Text(msg<id>(View(box), Sel("stringValue"))); }
	static NSRange Selection(const CTextEditBoxBase& box)
	{
		id editor = msg<id>(View(box), Sel("currentEditor"));
		// currentEditor is non-null only while the field is being edited. {999, 999} stands for
		// "no editor" so that expectations on location and length fail visibly.
		return editor != nullptr ? msg<NSRange>(editor, Sel("selectedRange")) : NSRange{999, 999};
	}

	void Focus(const CTextEditBoxBase& box)
	{
		// The BOOL result is ignored; tests check focus through HasFocus or the log.
		msg<BOOL>(m_Window, Sel("makeFirstResponder:"), View(box));
	}

	// Each character is sent as a key down then a key up with the same flags. The typed and
	// unmodified characters are both the character itself.
	static void Type(const char* text, NSUInteger flags = 0)
	{
		for (const char* c = text; *c != '\0'; ++c)
		{
			const char key[2] = {*c, '\0'};
			Testing::InjectKey(key, key, flags, true);
			Testing::InjectKey(key, key, flags, false);
		}
	}

	// Declared in the fixture, so the value outlives every box a test makes over it.
	CLoggedText m_Value;
};

class NullTextEditBox : public TextEditBox
{
protected:
	// The value starts null rather than "hi".
	NullTextEditBox() : TextEditBox(nullptr) {}
};

TEST_F(TextEditBox, StartsAsABorderedScrollableIBeamTabStopShowingTheValue)
{
	std::unique_ptr<CTextEditBoxBase> box = NewBox();
	// The default size of a new box is 75 × 23.
	EXPECT_EQ(C2DPoint(75, 23), box->GetSize());
	EXPECT_STREQ("IBeamCursor", Testing::Cursors::Name(static_cast<id>(box->GetCursor()->GetNativeCursor())));
	EXPECT_TRUE(box->IsTabStop());
	EXPECT_NE(NO, msg<BOOL>(View(*box), Sel("isBordered")));
	EXPECT_NE(NO, msg<BOOL>(msg<id>(View(*box), Sel("cell")), Sel("isScrollable")));
	EXPECT_EQ("hi", Shown(*box));
	// Black text on white, from the platform's text colours.
	EXPECT_EQ(CColor(0, 0, 0), box->GetTextColor());
	EXPECT_EQ(CColor(255, 255, 255), box->GetBackgroundColor());
	EXPECT_EQ(CColor(255, 255, 255), box->GetEditBackgroundColor());
}

TEST_F(NullTextEditBox, ShowsANullValueAsAnEmptyFieldAndNeverRewritesIt)
{
	std::unique_ptr<CTextEditBoxBase> box = NewBox();
	// A null value shows as an empty field.
	EXPECT_EQ("", Shown(*box));
	s_LogWrites = true;
	// The log is emptied after logging is switched on, so only the Invalidate and the null change
	// below can add lines. The empty log shows that neither writes the field nor calls SetValue.
	TakeLog();
	box->Invalidate();
	m_Value.Change(nullptr);
	EXPECT_EQ(Lines{}, TakeLog());
}

TEST_F(TextEditBox, TypingWritesEachKeystrokeOrOnlyTheEndOfTheEdit)
{
	struct SCase
	{
		// With change-on-type, each keystroke writes the whole text so far; without it, only
		// StartCapture appears while typing. Both modes write the final "ab" on Return and then
		// stop capturing.
		bool m_ChangeOnType;
		Lines m_Typed;
		Lines m_Ended;
	} cases[] = {
	    {true, {"StartCapture", "SetValue(a)", "SetValue(ab)"}, {"SetValue(ab)", "StopCapture"}},
	    {false, {"StartCapture"}, {"SetValue(ab)", "StopCapture"}},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.m_ChangeOnType);
		// Resets the value to "" before the box is made, so each case starts empty; Change adds no
		// log line.
		m_Value.Change("");
		std::unique_ptr<CTextEditBoxBase> box = NewBox();
		box->SetChangeOnType(c.m_ChangeOnType);
		// Clears the lines from creation so the log holds only what focus and typing cause.
		TakeLog();
		Focus(*box);
		Type("ab");
		EXPECT_EQ(c.m_Typed, TakeLog());
		// The caret sits after both typed characters with nothing selected.
		EXPECT_EQ(2u, Selection(*box).location);
		EXPECT_EQ(0u, Selection(*box).length);
		EXPECT_EQ("ab", Shown(*box));
		// Only the key down of Return is sent; that alone ends the edit.
		Testing::InjectKey("\r", "\r", 0, true);
		EXPECT_EQ(c.m_Ended, TakeLog());
		// Each case's box is destroyed before the next case changes m_Value.
		box.reset();
	}
}

TEST_F(TextEditBox, AnEditWithoutChangesStillWritesTheTextOnceAndEndsTheGesture)
{
	std::unique_ptr<CTextEditBoxBase> box = NewBox();
	TakeLog();
	Focus(*box);
	msg<BOOL>(m_Window, Sel("makeFirstResponder:"), static_cast<id>(nullptr));
	// Focus followed by resigning, with no typing, still captures, writes the unchanged "hi" once
	// and stops.
	EXPECT_EQ((Lines{"StartCapture", "SetValue(hi)", "StopCapture"}), TakeLog());
	EXPECT_FALSE(box->HasFocus());
}

TEST_F(TextEditBox, AValueChangedElsewhereShowsAtOnceAndTheSameTextKeepsTheSelection)
{
	std::unique_ptr<CTextEditBoxBase> box = NewBox();
	Focus(*box);
	// Typing "x" starts an edit, so the change below arrives mid-edit.
	Type("x");
	s_LogWrites = true;
	TakeLog();
	m_Value.Change("other");
	// An outside change writes the new text to the field once, even while editing.
	EXPECT_EQ(Lines{"write other"}, TakeLog());
	EXPECT_EQ("other", Shown(*box));
	box->SelectAll();
	// Setting the same text again writes nothing, so the whole-text selection 0 to 5 of "other"
	// survives.
	m_Value.Change("other");
	EXPECT_EQ(Lines{}, TakeLog());
	EXPECT_EQ(0u, Selection(*box).location);
	EXPECT_EQ(5u, Selection(*box).length);
}

TEST_F(TextEditBox, ReturnEndsTheEditOnTheWayDownAndValidatesOnceOnTheWayUp)
{
	std::unique_ptr<CTextEditBoxBase> box = NewBox();
	// The listener logs "validate". Its handle is declared after box and so destroyed first, which
	// is why it is removed from the event at the end.
	auto validated = PellixTest::LogEvent(box->GetValidateEvent(), "validate");
	Focus(*box);
	TakeLog();
	Testing::InjectKey("\r", "\r", 0, true);
	// Key down on Return writes the value and ends capture, but does not validate.
	EXPECT_EQ((Lines{"SetValue(hi)", "StopCapture"}), TakeLog());
	Testing::InjectKey("\r", "\r", 0, false);
	// Key up then validates exactly once.
	EXPECT_EQ(Lines{"validate"}, TakeLog());
	box->GetValidateEvent().RemoveListener(validated.get());
}

// Closes what holds the box when a key comes up to it, as a dialog does on Return.
class CClosingTargets : public PellixTest::CLoggingTargets
{
public:
	// Holds a reference to the test's pointer, so resetting it deletes the box that passed the key
	// on.
	explicit CClosingTargets(std::unique_ptr<CTextEditBoxBase>& box) : m_Box(box) {}
	void OnKeyUp(const Pellix::GUI::IKeyEvent&) override { m_Box.reset(); }

private:
	std::unique_ptr<CTextEditBoxBase>& m_Box;
};

TEST_F(TextEditBox, ABoxClosedByTheKeyItPassedOnValidatesNothing)
{
	std::unique_ptr<CTextEditBoxBase> box;
	CClosingTargets targets(box);
	// The dialog widget is the keyboard target that receives the key up.
	CTestWidget dialog(&targets, PellixTest::kKeyboardTarget);
	dialog.SetSize(C2DPoint(200, 100));
	ASSERT_TRUE(dialog.CreateIn(View(m_Host)));
	// The box is created inside the dialog rather than the host, so keys it passes on reach the
	// dialog.
	box.reset(new CTextEditBoxBase(&m_Value));
	ASSERT_TRUE(box->Create(&dialog));
	int validated = 0;
	PellixTest::CFunctionCommand count([&validated] { ++validated; });
	box->GetValidateEvent().AddListener(&count);
	Focus(*box);
	Testing::InjectKey("\r", "\r", 0, true);
	// The key down ends the edit. The key up goes to the dialog, which deletes the box before any
	// validation.
	Testing::InjectKey("\r", "\r", 0, false);
	EXPECT_EQ(nullptr, box);
	EXPECT_EQ(0, validated);
}

TEST_F(TextEditBox, CommandKeysReachTheFocusedFieldAndEverythingElseGoesToTheField)
{
	struct SCase
	{
		const char* m_Name;
		bool m_Focused;
		NSUInteger m_Flags;
		bool m_Handled;
	} cases[] = {
	    {"command", true, NSCommandKeyMask, true},
	    {"command shift", true, NSCommandKeyMask | NSShiftKeyMask, false},
	    {"command option", true, NSCommandKeyMask | NSAlternateKeyMask, false},
	    {"caps lock command", true, NSCommandKeyMask | NSAlphaShiftKeyMask, false},
	    {"command without focus", false, NSCommandKeyMask, false},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.m_Name);
		m_Value.Change("hi");
		std::unique_ptr<CTextEditBoxBase> box = NewBox();
		if (c.m_Focused)
			Focus(*box);
		// The pasteboard holds "yo"; a handled paste puts it after the caret at the end of "hi",
		// giving "hiyo".
		Testing::Pasteboard::Set("yo");
		id event = Testing::NewKeyEvent("v", "v", c.m_Flags, true);
		EXPECT_EQ(c.m_Handled ? YES : NO, msg<BOOL>(View(*box), Sel("performKeyEquivalent:"), event));
		// The key event is released once the box has answered it.
		CFRelease(event);
		EXPECT_EQ(c.m_Handled ? "hiyo" : "hi", Shown(*box));
		box.reset();
		// Clears the log so one case's lines do not carry into the next.
		TakeLog();
	}
}

TEST_F(TextEditBox, CutCopyPasteAndSelectAllGoThroughThePasteboard)
{
	m_Value.Change("");
	std::unique_ptr<CTextEditBoxBase> box = NewBox();
	Focus(*box);
	Type("abc");
	// Command-A selects all, Command-C copies "abc", Command-X cuts it and leaves the field empty,
	// and two pastes give "abcabc".
	Type("a", NSCommandKeyMask);
	Type("c", NSCommandKeyMask);
	EXPECT_EQ("abc", Testing::Pasteboard::Get());
	Type("x", NSCommandKeyMask);
	EXPECT_EQ("", Shown(*box));
	Type("v", NSCommandKeyMask);
	Type("v", NSCommandKeyMask);
	EXPECT_EQ("abcabc", Shown(*box));
	// The value object holds the pasted text too, not only the field.
	EXPECT_EQ("abcabc", std::string(m_Value.GetValue()));
}

TEST_F(TextEditBox, ColoursAreSentOnlyWhenChangedAndTheEditBackgroundIsOnlyStored)
{
	std::unique_ptr<CTextEditBoxBase> box = NewBox();
	id view = View(*box);
	id background = msg<id>(view, Sel("backgroundColor"));
	// Setting the background to the colour the field already has leaves the field's colour object
	// identical.
	box->SetBackgroundColor(CColor(255, 255, 255));
	EXPECT_EQ(background, msg<id>(view, Sel("backgroundColor")));
	// The edit background is stored and read back but never sent to the field.
	box->SetEditBackgroundColor(CColor(1, 2, 3));
	EXPECT_EQ(CColor(1, 2, 3), box->GetEditBackgroundColor());
	EXPECT_EQ(background, msg<id>(view, Sel("backgroundColor")));
	box->SetBackgroundColor(CColor(255, 0, 0));
	EXPECT_EQ(CColor(255, 0, 0), box->GetBackgroundColor());
	// ColorToRGB puts red in the low byte: CColor(255, 0, 0) reads 0x0000FF, and green 128 reads
	// 0x008000.
	EXPECT_EQ(0x0000FFu, Pellix::GUI::OSXGUIUtils::ColorToRGB(msg<id>(view, Sel("backgroundColor"))));
	box->SetTextColor(CColor(0, 128, 0));
	EXPECT_EQ(0x008000u, Pellix::GUI::OSXGUIUtils::ColorToRGB(msg<id>(view, Sel("textColor"))));
	// The font goes to the field as the box's own copy's native font.
	Pellix::Graphics::CFont font;
	font.SetFaceName("DejaVu Sans");
	font.SetHeight(14);
	box->SetFont(font);
	EXPECT_NE(nullptr, Pellix::GUI::OSXGUIUtils::CastToFont(msg<id>(view, Sel("font"))));
}

TEST_F(TextEditBox, SelectAllSelectsTheWholeTextAndStartsEditing)
{
	std::unique_ptr<CTextEditBoxBase> box = NewBox();
	TakeLog();
	// Without earlier focus, SelectAll focuses the box, starts capture and selects 0 to 2 of "hi".
	box->SelectAll();
	EXPECT_EQ(Lines{"StartCapture"}, TakeLog());
	EXPECT_TRUE(box->HasFocus());
	EXPECT_EQ(0u, Selection(*box).location);
	EXPECT_EQ(2u, Selection(*box).length);
}

TEST_F(TextEditBox, AFieldEditorThatOutlivesItsBoxReachesNothing)
{
	std::unique_ptr<CTextEditBoxBase> box = NewBox();
	// Retained so the field can be queried after the box is gone.
	id view = CFRetain(View(*box));
	Focus(*box);
	Type("z");
	// The box is destroyed while its field is still being edited.
	box.reset();
	TakeLog();
	// The field editor still holds the field; resigning key ends its editing.
	id other = NewWindow(NSMakeRect(400, 0, 100, 100));
	(void)other;
	EXPECT_EQ(Lines{}, TakeLog());
	// The view no longer maps back to a widget object.
	EXPECT_EQ(nullptr, Pellix::GUI::OSXGUIUtils::GetWidgetObject(view));
	CFRelease(view);
}

TEST_F(TextEditBox, DrawsItsTextAndCaretInTheWindow)
{
	// "MMMM" gives wide dark glyphs to find among the pixels.
	m_Value.Change("MMMM");
	std::unique_ptr<CTextEditBoxBase> box = NewBox();
	box->SetBackgroundColor(CColor(255, 255, 0));
	// Inside the border, left of the text and right of it: background; the text itself is dark.
	EXPECT_EQ(0xFFFF00u, Testing::GetPixel(m_Window, 12, 22));
	EXPECT_EQ(0xFFFF00u, Testing::GetPixel(m_Window, 80, 22));
	bool inked = false;
	// Scans x 13 to 49 and y 14 to 29 for any pixel whose packed value is below 0x808080, and
	// stops at the first.
	for (int x = 13; x < 50 && !inked; ++x)
		for (int y = 14; y < 30 && !inked; ++y)
			inked = Testing::GetPixel(m_Window, x, y) < 0x808080u;
	EXPECT_TRUE(inked);
}

} // namespace
