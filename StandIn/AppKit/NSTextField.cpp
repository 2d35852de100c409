// Single-line text fields and the field editor that edits them. A field shows its string with a
// background, an optional border and a text colour and font; its cell says whether long text scrolls.
// Editing goes through one field editor per window: it becomes the window's first responder (the
// field's own focus stays), takes typed text, Backspace, Left and Right and a selection, cuts, copies
// and pastes through the general pasteboard, and ends on Return, Tab, when it resigns and when its
// window resigns key. The field hears textDidBeginEditing:, textDidChange: and textDidEndEditing:.
#include "StandIn/AppKit/AppKitState.h"
#include "StandIn/AppKit/ControlLook.h"

#include "StandIn/CoreFoundation/CFString.h"
#include "StandIn/CoreGraphics/CGContext.h"
#include "StandIn/CoreGraphics/CGDrawing.h"
#include "StandIn/CoreGraphics/CGText.h"
#include "StandIn/Foundation/AutoreleasePool.h"

#include <algorithm>

namespace StandIn
{
namespace AppKit
{

id PasteboardString();
void SetPasteboardString(const std::string& text);
void InstallPasteboard();

namespace
{
// A field's text is cut off here: a paste or a stored value cannot grow it without bound.
constexpr size_t kMaxTextBytes = 1 << 20;

// Per-field state, reached through the instance variable at s_FieldOffset. FieldState makes it on
// first use, and FieldDealloc releases the text colour, background colour, font and cell, then
// deletes it.
struct CTextFieldState
{
	// UTF-8 bytes, passed through Bounded on every write in this file; the editor's selection
	// offsets index into these bytes.
	std::string m_Text;
	// Retained, or nil.
	id m_TextColor = nullptr;
	id m_BackgroundColor = nullptr;
	id m_Font = nullptr;
	id m_Cell = nullptr;
	// On by default, so a new field draws a one-point grey ring.
	bool m_Bordered = true;
	// The background is painted only when this is true and a background colour is set.
	bool m_DrawsBackground = true;
	// When false, acceptsFirstResponder answers NO, an edit under way ends, and the painter is
	// told the field is disabled.
	bool m_Enabled = true;
	// The editor that edits the field now (not retained: it holds the field).
	id m_Editor = nullptr;
};

// Owned by the cell through s_CellOffset; FieldInitWithFrame makes it and CellDealloc deletes it.
struct CCellState
{
	bool m_Scrollable = false;
};

// One per editor. A non-nil m_Field means an edit is under way, and EndEditing resets all three
// members together.
struct CEditorState
{
	// Retained while editing.
	id m_Field = nullptr;
	// Byte offsets into the field's text, on character boundaries.
	size_t m_SelectionStart = 0;
	// Zero means a caret at m_SelectionStart. Every setter in this file keeps start plus length
	// within the text's size.
	size_t m_SelectionLength = 0;
};

// Set once by InstallTextClasses; every accessor below relies on these classes and offsets being
// set before any instance exists.
Class s_FieldClass = nullptr;
Class s_CellClass = nullptr;
Class s_EditorClass = nullptr;
size_t s_FieldOffset = 0;
size_t s_CellOffset = 0;
size_t s_EditorOffset = 0;

// Creates the state on first touch, so any field method works even before initWithFrame: has run.
CTextFieldState& FieldState(id field)
{
	auto* state = static_cast<CTextFieldState*>(ReadPointer(field, s_FieldOffset));
	if (state == nullptr)
	{
		state = new CTextFieldState();
		WritePointer(field, s_FieldOffset, state);
	}
	return *state;
}

CEditorState& EditorState(id editor)
{
	auto* state = static_cast<CEditorState*>(ReadPointer(editor, s_EditorOffset));
	if (state == nullptr)
	{
		state = new CEditorState();
		WritePointer(editor, s_EditorOffset, state);
	}
	return *state;
}

bool IsEditor(id object)
{
	return IsKindOf(object, s_EditorClass);
}

// Whole characters only: a text cut at the limit never ends in half a character.
std::string Bounded(std::string text)
{
	// Example: with a three-byte character starting at byte 1048575, text[1048576] is a
	// continuation byte, so end steps back to 1048575 and the whole character is dropped. The size
	// check guarantees text[end] is in range.
	if (text.size() <= kMaxTextBytes)
		return text;
	size_t end = kMaxTextBytes;
	while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
		--end;
	text.resize(end);
	return text;
}

// Steps over the lead byte, then every continuation byte (top bits 10). At or past the end it
// returns the size, so Right at the end stays put. In "aé" (61 C3 A9), from 1 it returns 3.
size_t NextCharacter(const std::string& text, size_t at)
{
	if (at >= text.size())
		return text.size();
	++at;
	while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
		++at;
	return at;
}

// From 3 in "aé" it steps to 2, a continuation byte, then back to 1, the lead byte; at 0 it stays
// at 0.
size_t PreviousCharacter(const std::string& text, size_t at)
{
	if (at == 0)
		return 0;
	--at;
	while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
		--at;
	return at;
}

using Look::Redraw;

// Retains before releasing, so storing the object already held never drops it to nothing in
// between.
void Replace(id& slot, id value)
{
	CFRetain(value);
	CFRelease(slot);
	slot = value;
}

// The field class answers all three notices with NothingWithObject, so a subclass that overrides
// them is where the work happens.
void Tell(id field, const char* selector, id editor)
{
	msg<void>(field, sel_registerName(selector), editor);
}

// ---- the field editor

id EditorOf(id window)
{
	// One editor per window, made on the first edit and kept in the window's state. Its frame is
	// empty because FieldDrawRect paints the text, caret and selection.
	CWindowState& state = WindowState(window);
	if (state.m_FieldEditor == nullptr)
	{
		state.m_FieldEditor = msg<id>(msg<id>(s_EditorClass, Sel().alloc), sel_registerName("initWithFrame:"),
		                              NSRect{});
	}
	return state.m_FieldEditor;
}

// Ends the editing of the editor's field, if any: the field forgets the editor, then hears the end.
void EndEditing(id editor, bool fieldStaysFirst)
{
	CEditorState& state = EditorState(editor);
	id field = state.m_Field;
	if (field == nullptr)
		return;
	// The editor is cleared before the field hears textDidEndEditing:, so a handler that starts
	// another edit finds the editor free.
	state.m_Field = nullptr;
	state.m_SelectionStart = 0;
	state.m_SelectionLength = 0;
	FieldState(field).m_Editor = nullptr;
	// Unlinks the editor from the responder chain that BeginEditing tied to the field.
	msg<void>(editor, sel_registerName("setNextResponder:"), static_cast<id>(nullptr));
	id window = ViewState(field).m_Window;
	// Only when the editor still holds first responder: fieldStaysFirst hands the focus back to
	// the field, otherwise the window is left with none.
	if (window != nullptr && WindowState(window).m_FirstResponder == editor)
		WindowState(window).m_FirstResponder = fieldStaysFirst ? field : nullptr;
	Redraw(field);
	Tell(field, "textDidEndEditing:", editor);
	// Balances the retain taken in BeginEditing. It comes last so the field lives through its own
	// textDidEndEditing:.
	CFRelease(field);
}

// The field's window's editor takes the field: the whole text selected, or the caret at its end.
void BeginEditing(id field, bool selectAll)
{
	id window = ViewState(field).m_Window;
	if (window == nullptr)
		return;
	id editor = EditorOf(window);
	CEditorState& state = EditorState(editor);
	const size_t length = FieldState(field).m_Text.size();
	// The same field is already being edited, so only the selection is reset and no begin notice
	// is sent again.
	if (state.m_Field == field)
	{
		state.m_SelectionStart = selectAll ? 0 : length;
		state.m_SelectionLength = selectAll ? length : 0;
		Redraw(field);
		return;
	}
	// Any other field the editor holds ends first, with no focus handed back, because the editor
	// takes first responder just below.
	EndEditing(editor, false);
	state.m_Field = CFRetain(field);
	state.m_SelectionStart = selectAll ? 0 : length;
	state.m_SelectionLength = selectAll ? length : 0;
	FieldState(field).m_Editor = editor;
	// Unhandled events, such as Escape, travel from the editor to the field through the responder
	// chain.
	msg<void>(editor, sel_registerName("setNextResponder:"), field);
	// Written directly, so no resign or become messages go out and the field's own focus stays as
	// it was.
	WindowState(window).m_FirstResponder = editor;
	Redraw(field);
	Tell(field, "textDidBeginEditing:", editor);
}

// Replaces the selection by the text and puts the caret after it.
void InsertText(id editor, const std::string& inserted)
{
	CEditorState& state = EditorState(editor);
	id field = state.m_Field;
	if (field == nullptr)
		return;
	std::string& text = FieldState(field).m_Text;
	// Example: "hello" with bytes 1..4 ("ell") selected, inserting "ipp". The erase gives "ho",
	// the head becomes "hipp" so the caret is 4, and the text becomes "hippo" with the caret after
	// the second p.
	text.erase(state.m_SelectionStart, state.m_SelectionLength);
	// Bounding the head first keeps the caret on a character boundary even when the insert alone
	// passes the limit. The whole text is then bounded again and the caret clamped to it.
	const std::string bounded = Bounded(text.substr(0, state.m_SelectionStart) + inserted);
	const size_t caret = bounded.size();
	text = Bounded(bounded + text.substr(state.m_SelectionStart));
	state.m_SelectionStart = std::min(caret, text.size());
	state.m_SelectionLength = 0;
	Redraw(field);
	Tell(field, "textDidChange:", editor);
}

std::string SelectedText(const CEditorState& state)
{
	if (state.m_Field == nullptr)
		return std::string();
	return FieldState(state.m_Field).m_Text.substr(state.m_SelectionStart, state.m_SelectionLength);
}

// Control characters are dropped: the field holds one line.
std::string PrintableOnly(const std::string& text)
{
	// Works byte by byte. Bytes from 0x80 up belong to multi-byte UTF-8 characters and pass, so
	// only ASCII controls and DEL go; "a\tb" becomes "ab".
	std::string kept;
	for (char c : text)
	{
		if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
			kept.push_back(c);
	}
	return kept;
}

id EditorInitWithFrame(id self, SEL cmd, NSRect frame)
{
	objc_super super{self, Classes().m_View};
	msgSuper<id>(&super, cmd, frame);
	// Creates the state at once, so later editor methods find it.
	EditorState(self);
	return self;
}

void EditorDealloc(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	// Reads the pointer directly, not through EditorState, which would make a state only to free
	// it.
	if (auto* state = static_cast<CEditorState*>(ReadPointer(self, s_EditorOffset)))
	{
		// An editor freed in the middle of an edit clears the field's back pointer and releases
		// the field without sending textDidEndEditing:.
		if (state->m_Field != nullptr)
		{
			FieldState(state->m_Field).m_Editor = nullptr;
			CFRelease(state->m_Field);
		}
		delete state;
		WritePointer(self, s_EditorOffset, nullptr);
	}
	objc_super super{self, Classes().m_View};
	msgSuper<void>(&super, cmd);
}

BOOL Yes(id, SEL cmd)
{
	CheckGUIThread(cmd);
	return YES;
}

BOOL EditorResign(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	id field = EditorState(self).m_Field;
	if (field == nullptr)
		return YES;
	// Held across EndEditing, whose final release could otherwise free the field before
	// resignFirstResponder reaches it.
	CFRetain(field);
	EndEditing(self, false);
	// The field's own focus ends with the editing.
	msg<BOOL>(field, Sel().resignFirstResponder);
	CFRelease(field);
	return YES;
}

void EditorSelectAll(id self, SEL cmd, id);

void EditorKeyDown(id self, SEL cmd, id event)
{
	CheckGUIThread(cmd);
	CEditorState& state = EditorState(self);
	if (state.m_Field == nullptr || !IsKindOf(event, Classes().m_Event))
		return;
	const CEventState& fields = EventState(event);
	// Command-A selects the whole text, as the system's Edit menu makes a field do.
	const NSUInteger modifiers = fields.m_Flags & (NSCommandKeyMask | NSControlKeyMask | NSAlternateKeyMask);
	const std::string plain = StringText(fields.m_CharactersIgnoringModifiers);
	if (modifiers == NSCommandKeyMask && (plain == "a" || plain == "A"))
	{
		EditorSelectAll(self, sel_registerName("selectAll:"), nullptr);
		return;
	}
	// Key equivalents that nobody took are not typed.
	if ((fields.m_Flags & (NSCommandKeyMask | NSControlKeyMask)) != 0)
		return;
	const std::string characters = StringText(fields.m_Characters);
	id field = state.m_Field;
	const std::string& text = FieldState(field).m_Text;
	// Return, Enter (0x03) and Tab end the edit and leave the field first responder. The text
	// stays as typed, and Tab does not move to another view here.
	if (characters == "\r" || characters == "\x03" || characters == "\t")
	{
		EndEditing(self, true);
		return;
	}
	// Escape is no text: the cancel goes up the responder chain, to the field and on to its window.
	if (characters == "\x1b")
	{
		// Goes to the field that BeginEditing linked as the next responder, with the same keyDown:
		// selector.
		if (id next = msg<id>(self, Sel().nextResponder))
			msg<void>(next, cmd, event);
		return;
	}
	if (characters == "\x7f" || characters == "\b")
	{
		// With only a caret, the character before it is selected and then deleted through
		// InsertText; a selection is deleted as it is. In "aé" with the caret at 3, bytes 1..3 go,
		// leaving "a".
		if (state.m_SelectionLength == 0)
		{
			if (state.m_SelectionStart == 0)
				return;
			const size_t previous = PreviousCharacter(text, state.m_SelectionStart);
			state.m_SelectionLength = state.m_SelectionStart - previous;
			state.m_SelectionStart = previous;
		}
		InsertText(self, std::string());
		return;
	}
	if (characters == "\xef\x9c\x82" || characters == "\xef\x9c\x83")
	{
		// Left or right (U+F702, U+F703): a selection collapses to its edge, else the caret moves.
		const bool left = characters == "\xef\x9c\x82";
		size_t caret = state.m_SelectionStart;
		// Left from a selection at 2..5 puts the caret at 2 and Right puts it at 5; the caret
		// moves one whole character only when nothing is selected.
		if (state.m_SelectionLength != 0)
			caret = left ? state.m_SelectionStart : state.m_SelectionStart + state.m_SelectionLength;
		else
			caret = left ? PreviousCharacter(text, caret) : NextCharacter(text, caret);
		state.m_SelectionStart = caret;
		state.m_SelectionLength = 0;
		Redraw(field);
		return;
	}
	// The function keys' private characters (U+F700 ... U+F8FF) are not text.
	const std::string printable = PrintableOnly(characters);
	// Once controls are dropped, a single three-byte character with lead 0xEF and a second byte
	// from 0x9C to 0xA3 lies in U+F700 to U+F8FF, and it is ignored.
	if (printable.empty() || (printable.size() == 3 && static_cast<unsigned char>(printable[0]) == 0xEF &&
	                          static_cast<unsigned char>(printable[1]) >= 0x9C &&
	                          static_cast<unsigned char>(printable[1]) <= 0xA3))
		return;
	InsertText(self, printable);
}

void EditorCut(id self, SEL cmd, id)
{
	CheckGUIThread(cmd);
	CEditorState& state = EditorState(self);
	// With nothing selected, cut does nothing and the pasteboard keeps what it had.
	if (state.m_Field == nullptr || state.m_SelectionLength == 0)
		return;
	SetPasteboardString(SelectedText(state));
	InsertText(self, std::string());
}

void EditorCopy(id self, SEL cmd, id)
{
	CheckGUIThread(cmd);
	const CEditorState& state = EditorState(self);
	if (state.m_Field != nullptr && state.m_SelectionLength != 0)
		SetPasteboardString(SelectedText(state));
}

void EditorPaste(id self, SEL cmd, id)
{
	CheckGUIThread(cmd);
	if (EditorState(self).m_Field == nullptr)
		return;
	id string = PasteboardString();
	// Control characters in the pasted string go, so lines join into one; InsertText then bounds
	// the result.
	if (string != nullptr)
		InsertText(self, PrintableOnly(StringText(string)));
}

void EditorSelectAll(id self, SEL cmd, id)
{
	CheckGUIThread(cmd);
	CEditorState& state = EditorState(self);
	if (state.m_Field == nullptr)
		return;
	state.m_SelectionStart = 0;
	// Selecting by byte length ends at the text's end, which is always a character boundary.
	state.m_SelectionLength = FieldState(state.m_Field).m_Text.size();
	Redraw(state.m_Field);
}

NSRange EditorSelectedRange(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	const CEditorState& state = EditorState(self);
	// Byte offsets into the UTF-8 text, as every method here stores them.
	return NSRange{state.m_SelectionStart, state.m_SelectionLength};
}

void EditorSetSelectedRange(id self, SEL cmd, NSRange range)
{
	CheckGUIThread(cmd);
	CEditorState& state = EditorState(self);
	if (state.m_Field == nullptr)
		return;
	const std::string& text = FieldState(state.m_Field).m_Text;
	size_t start = std::min<size_t>(range.location, text.size());
	// Both bounds are clamped to the text, and capping the length keeps the sum from wrapping.
	// Example: 10 bytes and range {8, 100} give start 8 and end min(8+10, 10) = 10.
	size_t end = std::min<size_t>(start + std::min<size_t>(range.length, text.size()), text.size());
	// Start widens back and end widens forward to whole characters, so a range that cuts a
	// character selects all of it.
	while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
		--start;
	while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
		++end;
	state.m_SelectionStart = start;
	state.m_SelectionLength = end - start;
	Redraw(state.m_Field);
}

id EditorDelegate(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	// The field under edit, or nil when the editor is idle.
	return EditorState(self).m_Field;
}

// ---- the field

id FieldInitWithFrame(id self, SEL cmd, NSRect frame)
{
	objc_super super{self, Classes().m_View};
	msgSuper<id>(&super, cmd, frame);
	CTextFieldState& state = FieldState(self);
	// The cell is a bare instance given its state by hand. The field holds it and releases it in
	// FieldDealloc.
	state.m_Cell = class_createInstance(s_CellClass, 0);
	WritePointer(state.m_Cell, s_CellOffset, new CCellState());
	return self;
}

void FieldDealloc(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	// A field under edit is retained by its editor and so cannot reach this point, which is why
	// m_Editor is not released here.
	if (auto* state = static_cast<CTextFieldState*>(ReadPointer(self, s_FieldOffset)))
	{
		for (id owned : {state->m_TextColor, state->m_BackgroundColor, state->m_Font, state->m_Cell})
			CFRelease(owned);
		delete state;
		WritePointer(self, s_FieldOffset, nullptr);
	}
	objc_super super{self, Classes().m_View};
	msgSuper<void>(&super, cmd);
}

id StringValue(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return Foundation::Autorelease(CFStringCreateWithCString(FieldState(self).m_Text.c_str()));
}

// The editor, if any, keeps editing with the caret at the end of the new text.
void SetStringValue(id self, SEL cmd, id string)
{
	CheckGUIThread(cmd);
	CTextFieldState& state = FieldState(self);
	// Old offsets may not fit the new text, so the caret goes to the end with nothing selected; no
	// textDidChange: is sent.
	state.m_Text = Bounded(StringText(string));
	if (state.m_Editor != nullptr)
	{
		CEditorState& editor = EditorState(state.m_Editor);
		editor.m_SelectionStart = state.m_Text.size();
		editor.m_SelectionLength = 0;
	}
	Redraw(self);
}

id TextColor(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return FieldState(self).m_TextColor;
}

void SetTextColor(id self, SEL cmd, id color)
{
	CheckGUIThread(cmd);
	// Anything that is not a colour, nil included, clears the stored colour, and drawing then
	// relies on the fallback given to Components.
	Replace(FieldState(self).m_TextColor, IsKindOf(color, Classes().m_Color) ? color : nullptr);
	Redraw(self);
}

id BackgroundColor(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return FieldState(self).m_BackgroundColor;
}

void SetBackgroundColor(id self, SEL cmd, id color)
{
	CheckGUIThread(cmd);
	Replace(FieldState(self).m_BackgroundColor, IsKindOf(color, Classes().m_Color) ? color : nullptr);
	Redraw(self);
}

id Font(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return FieldState(self).m_Font;
}

void SetFont(id self, SEL cmd, id font)
{
	CheckGUIThread(cmd);
	// Fonts are stored as given, with no kind check like the colours get.
	Replace(FieldState(self).m_Font, font);
	Redraw(self);
}

BOOL IsBordered(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return FieldState(self).m_Bordered ? YES : NO;
}

void SetBordered(id self, SEL cmd, BOOL bordered)
{
	CheckGUIThread(cmd);
	FieldState(self).m_Bordered = bordered != NO;
	Redraw(self);
}

id Cell(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return FieldState(self).m_Cell;
}

id CurrentEditor(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return FieldState(self).m_Editor;
}

BOOL FieldBecomeFirstResponder(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	// Starts an edit with the caret at the end; the editor then takes first responder from the
	// field at once.
	BeginEditing(self, false);
	return YES;
}

// The field first becomes first responder (its window's current one resigning), then its whole text
// is selected.
void SelectText(id self, SEL cmd, id)
{
	CheckGUIThread(cmd);
	id window = ViewState(self).m_Window;
	if (window == nullptr)
		return;
	// FieldEditorClient maps an editor back to its field, so a field already being edited is not
	// made first responder again.
	if (FieldEditorClient(WindowState(window).m_FirstResponder) != self)
		msg<BOOL>(window, Sel().makeFirstResponder, self);
	// When makeFirstResponder: has led to becomeFirstResponder, this call finds the same field
	// already held and only widens the selection to the whole text.
	BeginEditing(self, true);
}

void NothingWithObject(id, SEL cmd, id)
{
	CheckGUIThread(cmd);
}

double Components(id color, double fallback, double (&rgba)[4])
{
	// Fills in the fallback grey level at full alpha before ColorComponents writes into the array,
	// and returns whatever alpha ends up there.
	rgba[0] = rgba[1] = rgba[2] = fallback;
	rgba[3] = 1.0;
	ColorComponents(color, rgba);
	return rgba[3];
}

// Background, border, then the text from the left edge (moved left so that the caret shows) and,
// while edited, the caret or the selection. Drawn in the field's top-left coordinates.
void FieldDrawRect(id self, SEL cmd, NSRect)
{
	CheckGUIThread(cmd);
	const CTextFieldState& state = FieldState(self);
	Look::CPainter painter(self, state.m_Enabled);
	if (!painter.IsValid())
		return;
	CGContextHandle port = painter.GetPort();
	const NSSize size{painter.GetWidth(), painter.GetHeight()};
	double rgba[4];
	if (state.m_DrawsBackground && state.m_BackgroundColor != nullptr)
	{
		Components(state.m_BackgroundColor, 1.0, rgba);
		CGContextSetRGBFillColor(port, rgba[0], rgba[1], rgba[2], rgba[3]);
		CGContextFillRect(port, CGDRectMake(0.0, 0.0, size.width, size.height));
	}
	if (state.m_Bordered)
		painter.Ring(CGDRectMake(0.0, 0.0, size.width, size.height), 1.0, 0x808080);
	if (Look::IsKeyView(self))
		Look::FocusRing(painter, CGDRectMake(0.0, 0.0, size.width, size.height));
	// Text, caret and selection are clipped to an inset of 2 points at the sides and 1 point at
	// top and bottom, inside the border.
	CGContextClipToRect(port, CGDRectMake(2.0, 1.0, size.width - 4.0, size.height - 2.0));
	id font = state.m_Font;
	Components(state.m_TextColor, 0.0, rgba);
	double ascent = 0.0, descent = 0.0;
	const CEditorState* editor = state.m_Editor != nullptr ? &EditorState(state.m_Editor) : nullptr;
	double caret = 0.0, selectionEnd = 0.0;
	if (editor != nullptr)
	{
		// Measured without drawing (false) to find the x of the caret and of the selection end
		// within the line.
		caret = Look::LayOutLine(state.m_Text.substr(0, editor->m_SelectionStart), font, rgba, port, false, ascent,
		                         descent);
		selectionEnd = Look::LayOutLine(state.m_Text.substr(0, editor->m_SelectionStart + editor->m_SelectionLength),
		                                font, rgba, port, false, ascent, descent);
	}
	const double room = size.width - 6.0;
	// Scrolls left only enough to keep the selection end inside a margin of 3 points. Width 106
	// gives room 100, and a selection end at 130 gives x = -27, so that end shows at 103.
	const double x = 3.0 - (selectionEnd > room ? selectionEnd - room : 0.0);
	// A measuring pass for ascent and descent, so the line can be centred vertically before it is
	// drawn.
	Look::LayOutLine(state.m_Text, font, rgba, port, false, ascent, descent);
	const double top = (size.height - (ascent + descent)) / 2.0;
	CGContextSetTextPosition(port, x, top + ascent);
	Look::LayOutLine(state.m_Text, font, rgba, port, true, ascent, descent);
	if (editor != nullptr)
	{
		if (editor->m_SelectionLength == 0)
			CGContextSetRGBFillColor(port, rgba[0], rgba[1], rgba[2], 1.0);
		else
			CGContextSetRGBFillColor(port, 0.2, 0.4, 1.0, 0.35);
		// The caret is a one-point bar in the text colour; a selection is a translucent blue box
		// from the caret to the selection end.
		CGContextFillRect(port, CGDRectMake(x + caret, top, std::max(1.0, selectionEnd - caret), ascent + descent));
	}
}

BOOL FieldIsEnabled(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return FieldState(self).m_Enabled ? YES : NO;
}

// A disabled field is not edited: an editing under way ends, and clicks no longer make it first
// responder.
void FieldSetEnabled(id self, SEL cmd, BOOL enabled)
{
	CheckGUIThread(cmd);
	CTextFieldState& state = FieldState(self);
	// An unchanged value does nothing, so repeated calls neither redraw nor end an edit.
	if (state.m_Enabled == (enabled != NO))
		return;
	state.m_Enabled = enabled != NO;
	if (!state.m_Enabled && state.m_Editor != nullptr)
	{
		// The focus goes as a click elsewhere takes it: the editor resigns, and the field with it.
		CFRetain(self);
		id window = ViewState(self).m_Window;
		// If the editor has the focus, clearing first responder makes it resign, which ends the
		// edit and makes the field resign too. Otherwise the edit ends here with no focus handed
		// back.
		if (window != nullptr && WindowState(window).m_FirstResponder == state.m_Editor)
			msg<BOOL>(window, Sel().makeFirstResponder, static_cast<id>(nullptr));
		else
			EndEditing(state.m_Editor, false);
		CFRelease(self);
	}
	Redraw(self);
}

BOOL FieldAcceptsFirstResponder(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return FieldState(self).m_Enabled ? YES : NO;
}

// ---- the cell

void CellDealloc(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	delete static_cast<CCellState*>(ReadPointer(self, s_CellOffset));
	WritePointer(self, s_CellOffset, nullptr);
	// Freed with object_dispose, matching its creation by class_createInstance, with no superclass
	// dealloc.
	object_dispose(self);
}

BOOL IsScrollable(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	auto* state = static_cast<CCellState*>(ReadPointer(self, s_CellOffset));
	return state != nullptr && state->m_Scrollable ? YES : NO;
}

void SetScrollable(id self, SEL cmd, BOOL scrollable)
{
	CheckGUIThread(cmd);
	if (auto* state = static_cast<CCellState*>(ReadPointer(self, s_CellOffset)))
		state->m_Scrollable = scrollable != NO;
}
} // namespace

id FieldEditorClient(id responder)
{
	// Lets window code treat the editor as its field; it gives nil for any other responder and for
	// an idle editor.
	return IsEditor(responder) ? EditorState(responder).m_Field : nullptr;
}

void EndEditingInWindow(id window)
{
	id editor = WindowState(window).m_FieldEditor;
	if (editor == nullptr)
		return;
	// Ends any edit in the window and leaves the field first responder. The editor is held so a
	// textDidEndEditing: handler cannot free it mid-call.
	CFRetain(editor);
	EndEditing(editor, true);
	CFRelease(editor);
}

void InstallTextClasses()
{
	// Each class gets one instance variable that holds a pointer to its state struct. The offsets
	// are looked up by name and used by every accessor above.
	s_FieldClass = MakeClass("NSTextField", Classes().m_View, "_textFieldState");
	s_CellClass = MakeClass("NSTextFieldCell", Classes().m_Object, "_cellState");
	s_EditorClass = MakeClass("NSTextView", Classes().m_View, "_fieldEditorState");
	s_FieldOffset = GetStateOffset(s_FieldClass, "_textFieldState");
	s_CellOffset = GetStateOffset(s_CellClass, "_cellState");
	s_EditorOffset = GetStateOffset(s_EditorClass, "_fieldEditorState");

	const Class f = s_FieldClass;
	// In these encodings, @@: returns an object, v@:@ takes one, c@: returns a BOOL, and the brace
	// forms pass NSRect and NSRange by value.
	AddMethod(f, "initWithFrame:", reinterpret_cast<IMP>(&FieldInitWithFrame), "@@:{CGRect={CGPoint=dd}{CGSize=dd}}");
	AddMethod(f, "dealloc", reinterpret_cast<IMP>(&FieldDealloc), "v@:");
	AddMethod(f, "stringValue", reinterpret_cast<IMP>(&StringValue), "@@:");
	AddMethod(f, "setStringValue:", reinterpret_cast<IMP>(&SetStringValue), "v@:@");
	AddMethod(f, "textColor", reinterpret_cast<IMP>(&TextColor), "@@:");
	AddMethod(f, "setTextColor:", reinterpret_cast<IMP>(&SetTextColor), "v@:@");
	AddMethod(f, "backgroundColor", reinterpret_cast<IMP>(&BackgroundColor), "@@:");
	AddMethod(f, "setBackgroundColor:", reinterpret_cast<IMP>(&SetBackgroundColor), "v@:@");
	AddMethod(f, "font", reinterpret_cast<IMP>(&Font), "@@:");
	AddMethod(f, "setFont:", reinterpret_cast<IMP>(&SetFont), "v@:@");
	AddMethod(f, "isBordered", reinterpret_cast<IMP>(&IsBordered), "c@:");
	AddMethod(f, "setBordered:", reinterpret_cast<IMP>(&SetBordered), "v@:c");
	AddMethod(f, "cell", reinterpret_cast<IMP>(&Cell), "@@:");
	AddMethod(f, "currentEditor", reinterpret_cast<IMP>(&CurrentEditor), "@@:");
	AddMethod(f, "acceptsFirstResponder", reinterpret_cast<IMP>(&FieldAcceptsFirstResponder), "c@:");
	AddMethod(f, "isEnabled", reinterpret_cast<IMP>(&FieldIsEnabled), "c@:");
	AddMethod(f, "setEnabled:", reinterpret_cast<IMP>(&FieldSetEnabled), "v@:c");
	AddMethod(f, "becomeFirstResponder", reinterpret_cast<IMP>(&FieldBecomeFirstResponder), "c@:");
	AddMethod(f, "selectText:", reinterpret_cast<IMP>(&SelectText), "v@:@");
	AddMethod(f, "textDidBeginEditing:", reinterpret_cast<IMP>(&NothingWithObject), "v@:@");
	AddMethod(f, "textDidChange:", reinterpret_cast<IMP>(&NothingWithObject), "v@:@");
	AddMethod(f, "textDidEndEditing:", reinterpret_cast<IMP>(&NothingWithObject), "v@:@");
	AddMethod(f, "drawRect:", reinterpret_cast<IMP>(&FieldDrawRect), "v@:{CGRect={CGPoint=dd}{CGSize=dd}}");

	const Class c = s_CellClass;
	AddMethod(c, "dealloc", reinterpret_cast<IMP>(&CellDealloc), "v@:");
	AddMethod(c, "isScrollable", reinterpret_cast<IMP>(&IsScrollable), "c@:");
	AddMethod(c, "setScrollable:", reinterpret_cast<IMP>(&SetScrollable), "v@:c");

	const Class e = s_EditorClass;
	AddMethod(e, "initWithFrame:", reinterpret_cast<IMP>(&EditorInitWithFrame), "@@:{CGRect={CGPoint=dd}{CGSize=dd}}");
	AddMethod(e, "dealloc", reinterpret_cast<IMP>(&EditorDealloc), "v@:");
	AddMethod(e, "acceptsFirstResponder", reinterpret_cast<IMP>(&Yes), "c@:");
	AddMethod(e, "resignFirstResponder", reinterpret_cast<IMP>(&EditorResign), "c@:");
	AddMethod(e, "keyDown:", reinterpret_cast<IMP>(&EditorKeyDown), "v@:@");
	AddMethod(e, "cut:", reinterpret_cast<IMP>(&EditorCut), "v@:@");
	AddMethod(e, "copy:", reinterpret_cast<IMP>(&EditorCopy), "v@:@");
	AddMethod(e, "paste:", reinterpret_cast<IMP>(&EditorPaste), "v@:@");
	AddMethod(e, "selectAll:", reinterpret_cast<IMP>(&EditorSelectAll), "v@:@");
	AddMethod(e, "selectedRange", reinterpret_cast<IMP>(&EditorSelectedRange), "{_NSRange=QQ}@:");
	AddMethod(e, "setSelectedRange:", reinterpret_cast<IMP>(&EditorSetSelectedRange), "v@:{_NSRange=QQ}");
	AddMethod(e, "delegate", reinterpret_cast<IMP>(&EditorDelegate), "@@:");
	// Cut, copy and paste above go through the pasteboard set up here.
	InstallPasteboard();
}

} // namespace AppKit
} // namespace StandIn
