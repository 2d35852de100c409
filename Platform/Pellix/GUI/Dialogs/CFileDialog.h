// The modal file dialogs: an open dialog and a save dialog over the platform's panels, set up with a
// title, allowed extensions, a start path and a default extension, run on the stack and destroyed.
#pragma once

#include "Pellix/Core/CCharString.h"
#include "StandIn/ObjC/ObjCRuntime.h"

namespace Pellix
{
namespace GUI
{

class IWidget;

namespace Dialogs
{

class CFileDialog
{
public:
	CFileDialog() = default;
	CFileDialog(const CFileDialog&) = delete;
	CFileDialog& operator=(const CFileDialog&) = delete;
	// Releases the extension list.
	virtual ~CFileDialog();

	// Null: no title.
	void SetTitle(const char* title);
	// Appends the extension to the allowed ones; the description is not shown here. A null extension
	// adds nothing.
	void AddFilter(const char* description, const char* extension);
	// Normalised ('/' only, no doubled '/'); null empties it. A path ending with '/' starts in that
	// folder, a file path in its folder with the file proposed.
	void SetInitialPath(const char* path);
	// Added (after a '.') to a chosen file name that has no '.'; null or empty: none.
	void SetDefaultExtension(const char* extension);
	// Runs the panel modally (the parent is not used here). True when the user confirmed a file: *path
	// then receives the chosen path as a new array the caller frees with delete[]; otherwise *path is
	// null.
	bool Run(IWidget* parent, char** path);

	virtual bool RunModal() = 0;

protected:
	// The folder (up to and including the last '/') and the file of the initial path; both empty
	// without one.
	void SplitInitialPath(Core::CCharString& directory, Core::CCharString& file) const;
	id GetExtensions() const { return m_Extensions; }

	id m_Panel = nullptr;

private:
	id m_Extensions = nullptr;
	Core::CCharString m_InitialPath;
	Core::CCharString m_DefaultExtension;
};

class CFileOpenDialog : public CFileDialog
{
public:
	CFileOpenDialog();
	~CFileOpenDialog() override;
	// Offers only the allowed extensions (every file without a filter).
	bool RunModal() override;
};

class CFileSaveDialog : public CFileDialog
{
public:
	CFileSaveDialog();
	~CFileSaveDialog() override;
	// Accepts only the allowed extensions (any name without a filter).
	bool RunModal() override;
};

} // namespace Dialogs
} // namespace GUI
} // namespace Pellix
