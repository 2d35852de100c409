// The registry of one loaded skin's UI: the element handlers hand it everything a load creates (native
// and light widgets, layout cells, rows added to an enclosing table, font files, the commands that
// undo the model connections, the controls whose edit gestures count) so that it can all be
// disconnected and released as a whole. It also owns the skin model the skin's MODEL part fills.
#pragma once

#include "Pellix/Core/ICapture.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/IDisconnect.h"

#include <string>

namespace Pellix
{
namespace GUI
{
class IChildCreate;
class ILightWidget;
namespace OpenGL
{
class I3DObject;
}
} // namespace GUI

namespace Graphics
{
class CSkinPixelBudget;
}

namespace Layout
{
class ILayoutCell;
class ITableLayoutRow;
} // namespace Layout

namespace SkinEngine
{

class ISkinModel;

// As an IConstCapture it is one edit gesture for all its capture sources together: capture-started
// when the first source starts one, capture-ended when the last one ends.
//
// Registration never fails and never checks for duplicates; null objects are kept and skipped.
class ISkinUI : public virtual Core::IConstCapture, public virtual Core::IDisconnect
{
public:
	~ISkinUI() override = default;

	// The path is copied (null as ""). Loaded tells that the skin took a use of the file, which is
	// given back when the skin is released; a path it could not load is kept but never unloaded, so
	// that it cannot take a file away from another window that uses it.
	virtual void AddFontFile(const char* path, bool loaded) = 0;
	// The four below take the object over.
	virtual void AddWidget(GUI::IChildCreate* widget) = 0;
	virtual void AddLightWidget(GUI::ILightWidget* widget) = 0;
	virtual void AddLayoutCell(Layout::ILayoutCell* cell) = 0;
	virtual void AddDisconnectCommand(Core::ICommand* command) = 0;
	// A row that a collection item added to a table of the enclosing skin; the table owns it, and is
	// asked to remove it when the skin is released.
	virtual void AddTopLevelObject(Layout::ITableLayoutRow* row) = 0;
	// A 3-D object that a collection item added to a 3-D object of the enclosing skin; the parent
	// owns it, and is asked to remove it when the skin is released.
	virtual void AddTopLevelObject(GUI::OpenGL::I3DObject* parent, GUI::OpenGL::I3DObject* object) = 0;
	// Not owned. A source must stay alive while registered; whoever destroys one earlier removes it
	// first, and the gestures it still had open end with it.
	virtual void AddCaptureSource(Core::IConstCapture* source) = 0;
	virtual void RemoveCaptureSource(Core::IConstCapture* source) = 0;

	// The skin window's refresh priority: 0 timers on the GUI thread, 1 "normal", 2 "high".
	virtual int IsThreadedRefresh() const = 0;
	virtual void SetThreadedRefresh(int priority) = 0;

	virtual ISkinModel* GetSkinModel() = 0;
	// The decoded pixels of the skin's images; emptied when the skin is released.
	virtual Graphics::CSkinPixelBudget& GetPixelBudget() = 0;
	// A warning about one of the skin's files or views is given once per load, however many elements
	// or collection items meet it: true the first time the text is noted since the skin was released.
	virtual bool NoteWarning(const std::string& text) = 0;
	// Whether the skin's warnings are shown ("show_warnings"), also those of collection items built
	// after the load; on until the SKIN element says otherwise, and again once the skin is released.
	virtual void SetShowWarnings(bool show) = 0;
	virtual bool IsShowingWarnings() const = 0;

	// Disables the model, switches every layout off, takes every cell and light widget out of its
	// parent and runs (then deletes) the disconnect commands; everything else stays registered.
	void Disconnect() override = 0;
};

} // namespace SkinEngine
} // namespace Pellix
