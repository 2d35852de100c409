// The general pasteboard: one string at a time, of the plain-text type. Cut, copy and paste of the
// field editor go through it; tests set and read it through Testing.h.
#include "StandIn/AppKit/AppKitState.h"
#include "StandIn/AppKit/Testing.h"

#include "StandIn/CoreFoundation/CFString.h"
#include "StandIn/Foundation/FoundationClasses.h"

namespace
{
StandIn::CoreFoundation::CCFConstantString s_StringType("public.utf8-plain-text");
} // namespace

const id NSPasteboardTypeString = s_StringType.Get();

namespace StandIn
{
namespace AppKit
{

id PasteboardString();
void SetPasteboardString(const std::string& text);

namespace
{
// A pasted text is bounded like a field's.
constexpr size_t kMaxPasteboardBytes = 1 << 20;

// Retained, or nil.
id s_String = nullptr;
id s_General = nullptr;

bool IsStringType(id type)
{
	return type != nullptr && StringText(type) == StringText(NSPasteboardTypeString);
}

id GeneralPasteboard(id cls, SEL cmd)
{
	CheckGUIThread(cmd);
	if (s_General == nullptr)
		s_General = class_createInstance(static_cast<Class>(cls), 0);
	return s_General;
}

NSInteger ClearContents(id, SEL cmd)
{
	CheckGUIThread(cmd);
	CFRelease(s_String);
	s_String = nullptr;
	return 1;
}

BOOL SetStringForType(id, SEL cmd, id string, id type)
{
	CheckGUIThread(cmd);
	if (!IsStringType(type) || CFAsString(string) == nullptr)
		return NO;
	SetPasteboardString(StringText(string));
	return YES;
}

id StringForType(id, SEL cmd, id type)
{
	CheckGUIThread(cmd);
	return IsStringType(type) ? s_String : nullptr;
}
} // namespace

id PasteboardString()
{
	return s_String;
}

void SetPasteboardString(const std::string& text)
{
	CFRelease(s_String);
	s_String = CFStringCreateWithCString(text.size() <= kMaxPasteboardBytes ? text.c_str() : "");
}

void ResetPasteboard()
{
	CFRelease(s_String);
	s_String = nullptr;
}

void InstallPasteboard()
{
	const Class cls = MakeClass("NSPasteboard", Classes().m_Object, nullptr);
	AddClassMethod(cls, "generalPasteboard", reinterpret_cast<IMP>(&GeneralPasteboard), "@@:");
	AddMethod(cls, "clearContents", reinterpret_cast<IMP>(&ClearContents), "q@:");
	AddMethod(cls, "setString:forType:", reinterpret_cast<IMP>(&SetStringForType), "c@:@@");
	AddMethod(cls, "stringForType:", reinterpret_cast<IMP>(&StringForType), "@@:@");
}

namespace Testing
{
namespace Pasteboard
{
void Set(const char* text)
{
	if (text == nullptr)
		ResetPasteboard();
	else
		SetPasteboardString(text);
}

std::string Get()
{
	return StringText(s_String);
}
} // namespace Pasteboard
} // namespace Testing

} // namespace AppKit
} // namespace StandIn
