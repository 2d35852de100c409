/*
 * Binds an NSTextField to a capture text value in both directions. The box installs
 * text-notification and key-equivalent methods into its view class and stores itself in a view
 * ivar; the static trampolines look the box up there and do nothing once the destructor has
 * cleared it. Edits in the field flow through OnTextDidBeginEditing, OnTextDidChange and
 * OnTextDidEndEditing into StartCapture, SetValue and StopCapture. Changes of the value flow back
 * through OnValueChanged, Invalidate and ShowText, where m_Updating stops the echo. Colours, font
 * and border are kept in members so that CreateNative applies those set before the view exists.
 */
#include "Platform/Pellix/GUI/Widgets/CTextEditBoxBase.h"

#include "Pellix/GUI/CCursor.h"
#include "Pellix/GUI/OSXGUIUtils.h"
#include "Pellix/Graphics/IFont.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsCocoa.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsRuntime.h"
#include "Platform/Pellix/GUI/Private/COSXInputEvent.h"
#include "StandIn/CoreFoundation/CFString.h"
#include "StandIn/ObjC/ObjCMessage.h"

#include <cstring>
#include <string>

namespace Pellix
{
namespace GUI
{
namespace Widgets
{

using Private::COSXNativeNotificationEvent;
using Private::COSXNativeNSEvent;

namespace
{
// The ivar name is shared by InstallViewMethods, CreateNative, the destructor and BoxOf.
const char* const kBoxIvar = "m_GUISysTextEditBoxBaseMember";
const int kIBeamCursor = 12;
// Command alone: the device-independent modifier bits, Caps Lock included, hold nothing else.
const NSUInteger kModifierMask = 0xffff0000;

struct SSelectors
{
	SEL stringValue = sel_registerName("stringValue");
	SEL setStringValue = sel_registerName("setStringValue:");
	SEL setTextColor = sel_registerName("setTextColor:");
	SEL setBackgroundColor = sel_registerName("setBackgroundColor:");
	SEL setFont = sel_registerName("setFont:");
	SEL setBordered = sel_registerName("setBordered:");
	SEL cell = sel_registerName("cell");
	SEL setScrollable = sel_registerName("setScrollable:");
	SEL selectText = sel_registerName("selectText:");
	SEL type = sel_registerName("type");
	SEL modifierFlags = sel_registerName("modifierFlags");
	SEL charactersIgnoringModifiers = sel_registerName("charactersIgnoringModifiers");
	SEL sendAction = sel_registerName("sendAction:to:from:");
};

const SSelectors& Sel()
{
	static const SSelectors s_Selectors;
	return s_Selectors;
}

// The low byte becomes the first CColor component, the next byte the second and the third byte the
// third; the top byte is dropped. For example, 0x00332211 gives (0x11, 0x22, 0x33).
Graphics::CColor SystemColor(int kind)
{
	const uint32_t bgr = OSXGUIUtils::GetSystemColor(kind);
	return Graphics::CColor(static_cast<uint8_t>(bgr & 0xFF), static_cast<uint8_t>((bgr >> 8) & 0xFF),
	                        static_cast<uint8_t>((bgr >> 16) & 0xFF));
}

// The field's text; false when it has no string (or no view). The field hands it out autoreleased: a
// pool of its own, as a refresh may run outside any, which would keep it until the thread ends.
bool ReadField(id view, std::string& text)
{
	if (view == nullptr)
		return false;
	StandIn::Foundation::CAutoreleasePool* pool = nullptr;
	OSXGUIUtils::CreateAutoreleasePool(pool);
	id string = msg<id>(view, Sel().stringValue);
	// A null result from CFAsString means no string was returned, and text is then left untouched.
	const bool hasText = CFAsString(string) != nullptr;
	if (hasText)
		text = CFStringGetUTF8(CFAsString(string));
	OSXGUIUtils::ReleaseAutoreleasePool(pool);
	return hasText;
}

void WriteField(id view, const char* text)
{
	if (view == nullptr)
		return;
	StandIn::Foundation::CAutoreleasePool* pool = nullptr;
	OSXGUIUtils::CreateAutoreleasePool(pool);
	// A null text is written as the empty string.
	id string = OSXGUIUtils::CreateNSString(text != nullptr ? text : "");
	msg<void>(view, Sel().setStringValue, string);
	// setStringValue: keeps its own copy, so the created string is released right away.
	CFRelease(string);
	OSXGUIUtils::ReleaseAutoreleasePool(pool);
}

CTextEditBoxBase* BoxOf(id view)
{
	// Null when the view has no box, as after the box's destructor has cleared the ivar.
	return static_cast<CTextEditBoxBase*>(OSXGUIUtils::GetPointerIvar(view, kBoxIvar));
}
} // namespace

// The methods the box adds to its view class; a view without its box does nothing.
struct STextEditBoxMethods
{
	static void TextDidBeginEditing(id self, SEL cmd, id notification)
	{
		if (CTextEditBoxBase* box = BoxOf(self))
		{
			// The event bundles the receiver, selector and notification so that the box's
			// DefaultProc can pass them on to the field's own implementation.
			COSXNativeNotificationEvent event(self, cmd, notification);
			box->OnTextDidBeginEditing(event);
		}
	}

	static void TextDidChange(id self, SEL cmd, id notification)
	{
		if (CTextEditBoxBase* box = BoxOf(self))
		{
			COSXNativeNotificationEvent event(self, cmd, notification);
			box->OnTextDidChange(event);
		}
	}

	static void TextDidEndEditing(id self, SEL cmd, id notification)
	{
		if (CTextEditBoxBase* box = BoxOf(self))
		{
			COSXNativeNotificationEvent event(self, cmd, notification);
			box->OnTextDidEndEditing(event);
		}
	}

	static BOOL PerformKeyEquivalent(id self, SEL cmd, id nsEvent)
	{
		CTextEditBoxBase* box = BoxOf(self);
		if (box == nullptr)
			return NO;
		COSXNativeNSEvent event(self, cmd, nsEvent);
		// NO for a view without a box, so the key goes on to other handlers.
		return box->OnPerformKeyEquivalent(event) ? YES : NO;
	}
};

CTextEditBoxBase::CTextEditBoxBase(DataModel::TICaptureValue<const char*>* value)
    : m_Value(value), m_ValueListener(new Core::TCommand<CTextEditBoxBase>(this, &CTextEditBoxBase::OnValueChanged)),
      m_TextColor(SystemColor(0)), m_BackgroundColor(SystemColor(1)), m_EditBackgroundColor(SystemColor(1))
{
	// A view kept alive elsewhere (by its window's field editor) must not reach a box that went.
	AddViewLink(kBoxIvar);
	std::unique_ptr<CCursor> cursor(CCursor::CreateSystemCursor(kIBeamCursor));
	SetCursor(cursor.get());
	SetSize(Core::C2DPoint(75, 23));
	SetTabStop(true);
	// A null value is allowed: the box then shows an empty field and writes nowhere.
	if (m_Value != nullptr)
		m_Value->GetValueChangedEvent().AddListener(m_ValueListener.get());
}

CTextEditBoxBase::~CTextEditBoxBase()
{
	// Cleared first: what the base classes still send the view while they let go of it ends here.
	if (id view = GetView())
		OSXGUIUtils::SetPointerIvar(view, kBoxIvar, nullptr);
	// The value outlives the box, so the listener must come off before the box is gone, or a later
	// change would call into freed memory.
	if (m_Value != nullptr)
		m_Value->GetValueChangedEvent().RemoveListener(m_ValueListener.get());
}

void CTextEditBoxBase::ApplyColor(const char* selector, const Graphics::CColor& color)
{
	// With no view of the text-field class, nothing is sent; the colour stays in its member and
	// CreateNative applies it.
	id view = OSXGUIUtils::CastToClass(GetView(), objc_getClass("NSTextField"));
	if (view == nullptr)
		return;
	id native = OSXGUIUtils::CreateNSColor(color);
	msg<void>(view, sel_registerName(selector), native);
	CFRelease(native);
}

void CTextEditBoxBase::SetTextColor(const Graphics::CColor& color)
{
	// Comparing with the stored colour avoids creating and sending an NSColor for a repeated
	// value.
	if (color == m_TextColor)
		return;
	m_TextColor = color;
	ApplyColor("setTextColor:", color);
}

void CTextEditBoxBase::SetBackgroundColor(const Graphics::CColor& color)
{
	if (color == m_BackgroundColor)
		return;
	m_BackgroundColor = color;
	ApplyColor("setBackgroundColor:", color);
}

void CTextEditBoxBase::SetEditBackgroundColor(const Graphics::CColor& color)
{
	m_EditBackgroundColor = color;
}

void CTextEditBoxBase::SetFont(const Graphics::IFont& font)
{
	// The copy is kept even before the view exists, and CreateNative sends it once the view is
	// created.
	m_Font.reset(font.Clone());
	id view = OSXGUIUtils::CastToClass(GetView(), objc_getClass("NSTextField"));
	if (view != nullptr && m_Font)
		msg<void>(view, Sel().setFont, OSXGUIUtils::CastToFont(m_Font->GetNativeFont()));
}

void CTextEditBoxBase::ShowBorder(bool show)
{
	m_ShowBorder = show;
	if (id view = OSXGUIUtils::CastToClass(GetView(), objc_getClass("NSTextField")))
		msg<void>(view, Sel().setBordered, show ? YES : NO);
}

void CTextEditBoxBase::SelectAll()
{
	if (id view = OSXGUIUtils::CastToClass(GetView(), objc_getClass("NSTextField")))
		msg<void>(view, Sel().selectText, static_cast<id>(nullptr));
}

void CTextEditBoxBase::Invalidate()
{
	ShowText(m_Value != nullptr ? m_Value->GetValue() : nullptr);
}

void CTextEditBoxBase::ShowText(const char* wanted)
{
	CWidget::Invalidate();
	// The value's event runs this again while the field is written.
	if (m_Updating)
		return;
	m_Updating = true;
	id view = OSXGUIUtils::CastToClass(GetView(), objc_getClass("NSTextField"));
	std::string shown;
	const bool hasShown = ReadField(view, shown);
	// A null value shows as the empty text: an empty field is not written again for it.
	const bool equal = std::strcmp(hasShown ? shown.c_str() : "", wanted != nullptr ? wanted : "") == 0;
	if (!equal)
		WriteField(view, wanted);
	m_Updating = false;
}

Class CTextEditBoxBase::InstallViewMethods(Class superclass, const char* fullName)
{
	// The widget's class setup runs first; if it yields no class, no methods are added.
	const Class cls = CWidget::InstallViewMethods(superclass, fullName);
	if (cls == nullptr)
		return nullptr;
	OSXGUIUtils::AddEventMethod(cls, sel_registerName("textDidBeginEditing:"),
	                            reinterpret_cast<IMP>(&STextEditBoxMethods::TextDidBeginEditing));
	OSXGUIUtils::AddEventMethod(cls, sel_registerName("textDidChange:"),
	                            reinterpret_cast<IMP>(&STextEditBoxMethods::TextDidChange));
	OSXGUIUtils::AddEventMethod(cls, sel_registerName("textDidEndEditing:"),
	                            reinterpret_cast<IMP>(&STextEditBoxMethods::TextDidEndEditing));
	OSXGUIUtils::AddBoolQueryMethod(cls, sel_registerName("performKeyEquivalent:"),
	                                reinterpret_cast<IMP>(&STextEditBoxMethods::PerformKeyEquivalent));
	// The pointer ivar is where CreateNative stores the box and BoxOf reads it back.
	OSXGUIUtils::AddPointerIvar(cls, kBoxIvar, "^{CTextEditBoxBase=^^?}");
	return cls;
}

void CTextEditBoxBase::OnNativeEvent(COSXNativeNSEvent& event)
{
	// Taken before the base handling, which may destroy this box; the event's sender keeps the
	// view alive.
	id view = event.GetReceiverObject();
	CWidget::OnNativeEvent(event);
	// What the key passed on to may have closed the dialog holding the box: a box that went has
	// cleared its link in the view, which the event's sender keeps alive.
	if (BoxOf(view) != this)
		return;
	id ev = event.GetEvent();
	// Only the release of Return fires validate. The press has already gone through the base
	// handling above.
	if (ev != nullptr && msg<NSEventType>(ev, Sel().type) == NSKeyUp &&
	    Private::TranslateKeyCode(ev) == kKeyReturn)
		m_ValidateEvent.Notify();
}

bool CTextEditBoxBase::CreateNative(IWidget* parent)
{
	id parentView = parent != nullptr ? static_cast<id>(parent->GetNativeHandle()) : nullptr;
	// On failure nothing below runs, and the box keeps its recorded settings.
	if (!CreateNativeView(parentView, objc_getClass("NSTextField"), "CTextEditBoxBase"))
		return false;
	id view = GetView();
	// From here on, the view's notifications and key equivalents reach this box.
	OSXGUIUtils::SetPointerIvar(view, kBoxIvar, this);
	if (m_ShowBorder)
		msg<void>(view, Sel().setBordered, YES);
	if (m_Font)
		msg<void>(view, Sel().setFont, OSXGUIUtils::CastToFont(m_Font->GetNativeFont()));
	ApplyColor("setTextColor:", m_TextColor);
	ApplyColor("setBackgroundColor:", m_BackgroundColor);
	msg<void>(view, Sel().setBordered, m_ShowBorder ? YES : NO);
	// A scrollable cell moves a long single line sideways instead of wrapping it.
	msg<void>(msg<id>(view, Sel().cell), Sel().setScrollable, YES);
	// The initial text is written directly, not through ShowText, so no redraw or equality check
	// happens here.
	WriteField(view, m_Value != nullptr ? m_Value->GetValue() : nullptr);
	return true;
}

void CTextEditBoxBase::WriteFieldToValue(DataModel::TICaptureValue<const char*>* value)
{
	if (value == nullptr)
		return;
	std::string text;
	const bool hasText = ReadField(OSXGUIUtils::CastToClass(GetView(), objc_getClass("NSTextField")), text);
	// If the value reports the change, OnValueChanged runs ShowText, which finds the field already
	// showing that text and does not write it again.
	value->SetValue(hasText ? text.c_str() : nullptr);
}

void CTextEditBoxBase::OnTextDidBeginEditing(COSXNativeNotificationEvent& event)
{
	DefaultProc(event);
	// Paired with StopCapture at the end of editing, so a whole edit counts as one gesture on the
	// value.
	if (m_Value != nullptr)
		m_Value->StartCapture();
}

void CTextEditBoxBase::OnTextDidChange(COSXNativeNotificationEvent& event)
{
	DefaultProc(event);
	// With change-on-type off, the text reaches the value only in OnTextDidEndEditing.
	if (m_ChangeOnType)
		WriteFieldToValue(m_Value);
}

void CTextEditBoxBase::OnTextDidEndEditing(COSXNativeNotificationEvent& event)
{
	DefaultProc(event);
	// The value outlives the box; the box may not outlive the value's listeners.
	DataModel::TICaptureValue<const char*>* value = m_Value;
	WriteFieldToValue(value);
	if (value != nullptr)
		value->StopCapture();
}

bool CTextEditBoxBase::PerformKeyEquivalent(COSXNativeNSEvent& event)
{
	id ev = event.GetEvent();
	id view = GetView();
	// Masking keeps the device-independent bits only. Command-Shift-V leaves Command and Shift
	// set, does not equal Command alone, and falls through to the field.
	if (HasFocus() && ev != nullptr && (msg<NSUInteger>(ev, Sel().modifierFlags) & kModifierMask) == NSCommandKeyMask)
	{
		id characters = msg<id>(ev, Sel().charactersIgnoringModifiers);
		// A null character string compares as the empty text, which matches no entry.
		const char* text = CFAsString(characters) != nullptr ? CFStringGetUTF8(CFAsString(characters)) : "";
		static const struct
		{
			const char* key;
			const char* action;
		} s_Actions[] = {{"x", "cut:"}, {"c", "copy:"}, {"v", "paste:"}, {"a", "selectAll:"}};
		for (const auto& entry : s_Actions)
		{
			if (std::strcmp(text, entry.key) == 0)
				return msg<BOOL>(NSApp, Sel().sendAction, sel_registerName(entry.action), static_cast<id>(nullptr),
				                 static_cast<id>(nullptr)) != NO;
		}
	}
	const Class superclass = GetViewSuperclass();
	// The method was added to this view class, so the field's own behaviour lies in the
	// superclass; if the superclass lacks it, the key is not handled.
	if (view == nullptr || superclass == nullptr || !class_respondsToSelector(superclass, event.GetSelectorValue()))
		return false;
	// The receiver stays the view, while lookup starts at the superclass, which avoids recursing
	// into the method installed here.
	objc_super super{view, superclass};
	return msgSuper<BOOL>(&super, event.GetSelectorValue(), ev) != NO;
}

} // namespace Widgets
} // namespace GUI
} // namespace Pellix
