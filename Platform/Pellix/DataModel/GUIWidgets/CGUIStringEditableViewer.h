// The text field of a skin (TEXT_FIELD): a model string's text that a click lets the user retype in a
// small panel at the pointer, and that a right-button press puts back to the string's default.
#pragma once

#include "Pellix/DataModel/Controls/CStringControl.h"
#include "Pellix/GUI/CLightWidget.h"
#include "Pellix/GUI/CMouseTarget.h"
#include "Pellix/Graphics/CTextDrawer.h"
#include "Platform/Pellix/DataModel/GUIWidgets/CGUISysParamFineEditDialog.h"

#include <memory>

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

class CGUIStringEditableViewer : public GUI::CLightWidget
{
public:
	// The string is edited until the control is connected to another one; it must outlive that. A
	// transparent background is not filled.
	CGUIStringEditableViewer(ICaptureString& string, bool transparentBackground);
	// Deletes a dialog still open, closing its window and ending its gesture.
	~CGUIStringEditableViewer() override;

	Graphics::CTextDrawer* GetGraphics() override { return &m_Drawer; }
	const Graphics::CTextDrawer* GetGraphics() const override { return &m_Drawer; }
	GUI::IMouseTarget* GetCustomMouseTarget() override { return &m_MouseEvents; }
	// What the connect commands bind to a model string, and the capture source of the skin.
	Controls::CStringControl& GetControl() { return m_Control; }
	// The dialog opened last, shown or closed; null before the first.
	CGUISysStringFineEditDialog* GetDialog() const { return m_MouseEvents.GetDialog(); }

	class CMouseEvents : public GUI::CMouseTarget
	{
	public:
		CMouseEvents(GUI::IMouseTarget* inner, CGUIStringEditableViewer& owner);

		void OnLeftClick(const GUI::IMouseEvent& event) override;
		void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
		// Resets the string to its default text in one gesture; not passed on.
		void OnRightButtonDown(const GUI::IMouseEvent& event) override;

		CGUISysStringFineEditDialog* GetDialog() const { return m_Dialog.get(); }
		void DeleteDialog() { m_Dialog.reset(); }

	private:
		void OpenDialog(const GUI::IMouseEvent& event);

		CGUIStringEditableViewer* m_Owner;
		std::unique_ptr<CGUISysStringFineEditDialog> m_Dialog;
	};

private:
	Controls::CStringControl m_Control;
	Graphics::CTextDrawer m_Drawer;
	CMouseEvents m_MouseEvents;
	bool m_OpenOnSingleClick = true;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
