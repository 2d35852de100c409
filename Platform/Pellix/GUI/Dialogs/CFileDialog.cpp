/*
 * Wraps NSOpenPanel and NSSavePanel for choosing a file modally. The setters fill state kept in
 * the base class: an NSMutableArray of extensions created with the first filter, the normalised
 * initial path, and a default extension. Run calls the subclass's RunModal, which splits the
 * initial path into folder and file and passes them, with the extensions, to the panel's run
 * method. Run then reads the chosen filename, adds the default extension when the file name has no
 * dot, and hands back a new[] copy.
 */
#include "Platform/Pellix/GUI/Dialogs/CFileDialog.h"

#include "Pellix/System/CFilePath.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsRuntime.h"
#include "StandIn/AppKit/NSControls.h"
#include "StandIn/ObjC/ObjCMessage.h"

#include <cstring>
#include <memory>

namespace Pellix
{
namespace GUI
{
namespace Dialogs
{

namespace
{
// Interned once on the first call to Sel(). The run methods are the panels' directory-and-file
// variants.
struct SSelectors
{
	SEL alloc = sel_registerName("alloc");
	SEL init = sel_registerName("init");
	SEL initWithCapacity = sel_registerName("initWithCapacity:");
	SEL initWithUTF8String = sel_registerName("initWithUTF8String:");
	SEL addObject = sel_registerName("addObject:");
	SEL setTitle = sel_registerName("setTitle:");
	SEL setTreatsFilePackagesAsDirectories = sel_registerName("setTreatsFilePackagesAsDirectories:");
	SEL runModalForDirectoryFileTypes = sel_registerName("runModalForDirectory:file:types:");
	SEL runModalForDirectoryFile = sel_registerName("runModalForDirectory:file:");
	SEL setAllowedFileTypes = sel_registerName("setAllowedFileTypes:");
	SEL filename = sel_registerName("filename");
	SEL UTF8String = sel_registerName("UTF8String");
};

const SSelectors& Sel()
{
	static const SSelectors s_Selectors;
	return s_Selectors;
}

// alloc then init gives one owned reference, which the subclass's destructor releases with
// CFRelease.
id NewPanel(const char* className)
{
	return msg<id>(msg<id>(objc_getClass(className), Sel().alloc), Sel().init);
}

// Only the file name counts: a dot in a folder name (a hidden settings folder) is no extension.
bool FileNameHasDot(const char* path)
{
	// Example: "/Users/a/.config/notes" has a dot only in a folder name, so it counts as having no
	// extension. Without a '/', the whole path is checked.
	const char* slash = std::strrchr(path, '/');
	return std::strchr(slash != nullptr ? slash + 1 : path, '.') != nullptr;
}

// The array form of unique_ptr frees the text with delete[].
std::unique_ptr<char[]> Take(char* text)
{
	return std::unique_ptr<char[]>(text);
}
} // namespace

CFileDialog::~CFileDialog()
{
	CFRelease(m_Extensions);
}

// The NSString made here is released once it has been passed to the panel.
void CFileDialog::SetTitle(const char* title)
{
	StandIn::Foundation::CAutoreleasePoolScope pool;
	id text = title != nullptr ? OSXGUIUtils::CreateNSString(title) : nullptr;
	msg<void>(m_Panel, Sel().setTitle, text);
	CFRelease(text);
}

// Example: AddFilter("Text", "txt") and then AddFilter("Markdown", "md") leave the array holding
// "txt" and "md". A capacity of 3 is only the starting size.
void CFileDialog::AddFilter(const char*, const char* extension)
{
	if (extension == nullptr)
		return;
	StandIn::Foundation::CAutoreleasePoolScope pool;
	if (m_Extensions == nullptr)
		m_Extensions = msg<id>(msg<id>(objc_getClass("NSMutableArray"), Sel().alloc), Sel().initWithCapacity,
		                       NSUInteger{3});
	id text = msg<id>(msg<id>(objc_getClass("NSString"), Sel().alloc), Sel().initWithUTF8String, extension);
	if (text != nullptr)
		msg<void>(m_Extensions, Sel().addObject, text);
	CFRelease(text);
}

void CFileDialog::SetInitialPath(const char* path)
{
	m_InitialPath = path != nullptr ? path : "";
	if (path != nullptr)
		System::NormalizePath(m_InitialPath);
}

void CFileDialog::SetDefaultExtension(const char* extension)
{
	m_DefaultExtension = extension != nullptr ? extension : "";
}

// Example: "/tmp/notes.txt" gives the folder "/tmp/" and the file "notes.txt".
void CFileDialog::SplitInitialPath(Core::CCharString& directory, Core::CCharString& file) const
{
	directory = "";
	file = "";
	if (m_InitialPath.GetLength() == 0)
		return;
	const std::unique_ptr<char[]> folder = Take(System::GetFolderPath(m_InitialPath));
	const std::unique_ptr<char[]> name = Take(System::GetFileName(m_InitialPath));
	directory = folder.get();
	file = name.get();
}

bool CFileDialog::Run(IWidget*, char** path)
{
	// *path is cleared before anything can fail, so each false return after this leaves it null.
	if (path == nullptr)
		return false;
	*path = nullptr;
	StandIn::Foundation::CAutoreleasePoolScope pool;
	msg<void>(m_Panel, Sel().setTreatsFilePackagesAsDirectories, YES);
	if (!RunModal())
		return false;
	// A confirmation without a file to go with it chose nothing.
	const char* chosen = msg<const char*>(msg<id>(m_Panel, Sel().filename), Sel().UTF8String);
	if (chosen == nullptr || *chosen == '\0')
		return false;
	Core::CCharString text(chosen);
	// Example: with the default extension "txt", "/Users/a/report" becomes "/Users/a/report.txt",
	// while "/Users/a/report.md" is kept as it is.
	if (m_DefaultExtension.GetLength() != 0 && !FileNameHasDot(text))
	{
		text.Append(".");
		text.Append(m_DefaultExtension);
	}
	// The length is re-measured from the final text, and length + 1 bytes are copied so the
	// terminator comes along.
	const size_t length = std::strlen(text.GetString());
	*path = new char[length + 1];
	std::memcpy(*path, text.GetString(), length + 1);
	return true;
}

CFileOpenDialog::CFileOpenDialog()
{
	m_Panel = NewPanel("NSOpenPanel");
}

CFileOpenDialog::~CFileOpenDialog()
{
	CFRelease(m_Panel);
}

bool CFileOpenDialog::RunModal()
{
	Core::CCharString directory, file;
	SplitInitialPath(directory, file);
	id folder = OSXGUIUtils::CreateNSString(directory);
	id name = OSXGUIUtils::CreateNSString(file);
	// With no filter, GetExtensions is nil and the panel offers every file.
	const NSInteger answer =
	    msg<NSInteger>(m_Panel, Sel().runModalForDirectoryFileTypes, folder, name, GetExtensions());
	CFRelease(name);
	CFRelease(folder);
	// Any other answer, such as a cancel, gives false.
	return answer == NSOKButton;
}

CFileSaveDialog::CFileSaveDialog()
{
	m_Panel = NewPanel("NSSavePanel");
}

CFileSaveDialog::~CFileSaveDialog()
{
	CFRelease(m_Panel);
}

bool CFileSaveDialog::RunModal()
{
	Core::CCharString directory, file;
	SplitInitialPath(directory, file);
	// Set on the panel before it runs. A nil list accepts any name.
	msg<void>(m_Panel, Sel().setAllowedFileTypes, GetExtensions());
	id folder = OSXGUIUtils::CreateNSString(directory);
	id name = OSXGUIUtils::CreateNSString(file);
	const NSInteger answer = msg<NSInteger>(m_Panel, Sel().runModalForDirectoryFile, folder, name);
	CFRelease(name);
	CFRelease(folder);
	return answer == NSOKButton;
}

} // namespace Dialogs
} // namespace GUI
} // namespace Pellix
