// The small panels in which a value or a text is typed exactly: a parameter's number beside its unit,
// or a model string. A panel is one edit gesture from its creation to its destruction, and closes as
// soon as the user is done: Return, the box losing the focus, the panel losing its key status, or
// Escape. Its opener deletes it.
#pragma once

#include "Pellix/Core/ICommand.h"
#include "Pellix/DataModel/Controls/IParamViewer.h"
#include "Pellix/DataModel/GUIWidgets/CGUIParamTextWidget.h"
#include "Pellix/DataModel/GUIWidgets/CParamFineEditDialogOpener.h"
#include "Pellix/GUI/CWidgetEventsTarget.h"
#include "Platform/Pellix/DataModel/GUIWidgets/CGUISysParamTextEditBox.h"
#include "Platform/Pellix/GUI/CLightWidgetAdapter.h"
#include "Platform/Pellix/GUI/CWindow.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

// What both panels share: the panel window, the gesture, the closing rules.
class CGUISysFineEditDialogBase : public GUI::CWindow, public GUI::CWidgetEventsTarget, public IFineEditDialog
{
public:
	CGUISysFineEditDialogBase(const CGUISysFineEditDialogBase&) = delete;
	CGUISysFineEditDialogBase& operator=(const CGUISysFineEditDialogBase&) = delete;

	bool CreateNative(id parent) override { return CreatePanel(parent); }
	GUI::IWidgetEventsTarget* GetEventsTarget() override { return this; }
	// Ends the gesture.
	void OnDestroy(const GUI::IEvent& event) override;

	// Created in the native window, moved to the screen point, made key and shown.
	void Open(void* parentWindow, const Core::C2DPoint& screenPosition);

protected:
	explicit CGUISysFineEditDialogBase(GUI::Widgets::CTextEditBoxBase& box);
	~CGUISysFineEditDialogBase() override = default;

	// Steps shared by both panels' creation: Escape closes, the inner target's creation, the title.
	bool BeginCreate(const GUI::IWindowCreateEvent& event);
	// The edited object's name, the window's title.
	virtual const char* GetEditedName() const = 0;
	// Focuses the box and listens for the end of the visit.
	void FinishCreate();
	// The gesture of the edited object; StopGesture runs once per StartGesture.
	virtual void StartGesture() = 0;
	virtual void StopGesture() = 0;
	void BeginGesture();
	bool IsCapturing() const { return m_Capturing; }
	// Deleting runs no destroy notification: each subclass's destructor calls this while its box
	// still lives, ending a gesture still open and removing the listeners.
	void Shutdown();

private:
	void EndGesture();
	void RemoveListeners();
	void OnKeyWindowChanged();
	void CloseNow() { Destroy(); }

	GUI::Widgets::CTextEditBoxBase* m_Box;
	Core::TCommand<CGUISysFineEditDialogBase> m_KeyWindowCommand;
	Core::TCommand<CGUISysFineEditDialogBase> m_CloseCommand;
	bool m_Capturing = false;
};

class CGUISysParamFineEditDialog : public CGUISysFineEditDialogBase
{
public:
	// The control must outlive the dialog.
	explicit CGUISysParamFineEditDialog(Controls::IParamControl& control);
	~CGUISysParamFineEditDialog() override;

	// The gesture, the title, the box with the bare number selected beside the unit, laid out in a row.
	bool OnCreate(const GUI::IWindowCreateEvent& event) override;

	CGUISysParamTextEditBox& GetEditBox() { return m_EditBox; }
	CGUIParamTextWidget& GetUnitLabel() { return m_UnitLabel; }

protected:
	const char* GetEditedName() const override { return m_Control->GetParamInfo().GetName(); }
	void StartGesture() override;
	void StopGesture() override;

private:
	// The control was bound to another parameter: the dialog edits that one.
	void OnParamInfoChanged();

	CGUISysParamTextEditBox m_EditBox;
	CGUIParamTextWidget m_UnitLabel;
	GUI::CLightWidgetAdapter m_LabelHost;
	Core::TCommand<CGUISysParamFineEditDialog> m_ParamInfoCommand;
	Controls::IParamControl* m_Control;
};

class CGUISysStringFineEditDialog : public CGUISysFineEditDialogBase
{
public:
	// The string must outlive the dialog.
	explicit CGUISysStringFineEditDialog(ICaptureString& string);
	~CGUISysStringFineEditDialog() override;

	bool OnCreate(const GUI::IWindowCreateEvent& event) override;

	CGUISysStringEditBox& GetEditBox() { return m_EditBox; }

protected:
	const char* GetEditedName() const override { return m_String->GetInfo().GetName(); }
	void StartGesture() override;
	void StopGesture() override;

private:
	CGUISysStringEditBox m_EditBox;
	ICaptureString* m_String;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
