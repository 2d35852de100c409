// The single-line native text field: a widget over an NSTextField that edits a text value it does not
// own. Editing in the field is one edit gesture on the value; typed text reaches the value on every
// keystroke or only when the editing ends; a change of the value made elsewhere shows at once unless
// the field shows that text already. Releasing Return fires the validate event, and Command-X, C, V
// and A reach the focused field even where no menu offers them.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/DataModel/TICaptureObject.h"
#include "Pellix/Graphics/CColor.h"
#include "Platform/Pellix/GUI/CWidget.h"

#include <memory>

namespace Pellix
{
namespace Graphics
{
class IFont;
} // namespace Graphics

namespace GUI
{
namespace Widgets
{

class CTextEditBoxBase : public CWidget
{
public:
	// The value must outlive the box.
	explicit CTextEditBoxBase(DataModel::TICaptureValue<const char*>* value);
	~CTextEditBoxBase() override;
	CTextEditBoxBase(const CTextEditBoxBase&) = delete;
	CTextEditBoxBase& operator=(const CTextEditBoxBase&) = delete;

	DataModel::TICaptureValue<const char*>* GetTextValue() const { return m_Value; }
	// True (the default): every keystroke writes the value; false: only the end of editing does.
	void SetChangeOnType(bool changeOnType) { m_ChangeOnType = changeOnType; }
	bool IsChangeOnType() const { return m_ChangeOnType; }
	// Notified when Return is released in the box.
	Core::IEventProvider& GetValidateEvent() { return m_ValidateEvent; }

	// An unchanged colour sends nothing.
	void SetTextColor(const Graphics::CColor& color);
	Graphics::CColor GetTextColor() const { return m_TextColor; }
	void SetBackgroundColor(const Graphics::CColor& color);
	Graphics::CColor GetBackgroundColor() const { return m_BackgroundColor; }
	// Kept and readable only: the field has one background.
	void SetEditBackgroundColor(const Graphics::CColor& color);
	Graphics::CColor GetEditBackgroundColor() const { return m_EditBackgroundColor; }
	// The box keeps a copy of the font.
	void SetFont(const Graphics::IFont& font);
	// The copy last set; null before.
	const Graphics::IFont* GetFont() const { return m_Font.get(); }
	void ShowBorder(bool show);
	bool IsBorderShown() const { return m_ShowBorder; }
	// Selects the whole text and starts editing.
	void SelectAll();

	// Redraws, then shows the value's text unless the field shows it already (an edit in progress keeps
	// its caret and selection then).
	void Invalidate() override;
	Class InstallViewMethods(Class superclass, const char* fullName) override;
	// The widget's handling, then Return released fires the validate event.
	void OnNativeEvent(Private::COSXNativeNSEvent& event) override;
	bool CreateNative(IWidget* parent) override;

	// The field editor's notifications: the field's own handling first.
	virtual void OnTextDidBeginEditing(Private::COSXNativeNotificationEvent& event);
	virtual void OnTextDidChange(Private::COSXNativeNotificationEvent& event);
	virtual void OnTextDidEndEditing(Private::COSXNativeNotificationEvent& event);
	bool OnPerformKeyEquivalent(Private::COSXNativeNSEvent& event) { return PerformKeyEquivalent(event); }
	// With the focus, Command (and no other modifier, Caps Lock included) with x, c, v or a sends cut:,
	// copy:, paste: or selectAll: to the first responder; anything else goes to the field.
	bool PerformKeyEquivalent(Private::COSXNativeNSEvent& event);

protected:
	// Run on every change of the value, on the thread that changed it: Invalidate.
	virtual void OnValueChanged() { Invalidate(); }
	// Redraws, then writes the text (null: none) unless the field shows it already.
	void ShowText(const char* wanted);

private:
	void ApplyColor(const char* selector, const Graphics::CColor& color);
	// The field's text to the value (null when the field has none).
	void WriteFieldToValue(DataModel::TICaptureValue<const char*>* value);

	DataModel::TICaptureValue<const char*>* m_Value;
	std::unique_ptr<Core::ICommand> m_ValueListener;
	bool m_Updating = false;
	bool m_ChangeOnType = true;
	Core::CEventProvider m_ValidateEvent;
	Graphics::CColor m_TextColor;
	Graphics::CColor m_BackgroundColor;
	Graphics::CColor m_EditBackgroundColor;
	std::unique_ptr<Graphics::IFont> m_Font;
	bool m_ShowBorder = true;
};

} // namespace Widgets
} // namespace GUI
} // namespace Pellix
