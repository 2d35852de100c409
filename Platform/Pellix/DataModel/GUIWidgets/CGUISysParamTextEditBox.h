// Native edit boxes over model objects: a parameter's text, where the number typed becomes the value,
// and a model string's text. The held control is the box's text value; it is built before the native
// box and destroyed after it.
#pragma once

#include "Pellix/Core/TRefHolder.h"
#include "Pellix/DataModel/Controls/CParamTextControl.h"
#include "Pellix/DataModel/Controls/CStringControl.h"
#include "Platform/Pellix/DataModel/GUIWidgets/CGUIThreadRefresh.h"
#include "Platform/Pellix/GUI/Widgets/CTextEditBoxBase.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

class CGUISysParamTextEditBox : public Core::TRefHolder<Controls::CParamTextControl, 0>,
                                public GUI::Widgets::CTextEditBoxBase
{
public:
	// The parameter must outlive the box or be replaced first (Connect of the control). The box writes
	// only when the editing ends.
	explicit CGUISysParamTextEditBox(ICaptureParam& param);

	Controls::CParamTextControl& GetControl() { return Get(); }
	// The value's changes may come from any thread: the field is rewritten on the GUI thread only,
	// with the text the changing thread handed over.
	void Invalidate() override;

protected:
	void OnValueChanged() override;

private:
	CGUIThreadText m_Text;
	CGUIThreadRefresh m_Refresh;
};

class CGUISysStringEditBox : public Core::TRefHolder<Controls::CStringControl, 0>, public GUI::Widgets::CTextEditBoxBase
{
public:
	// The string must outlive the box or be replaced first. The box writes on every keystroke.
	explicit CGUISysStringEditBox(ICaptureString& string);

	Controls::CStringControl& GetControl() { return Get(); }
	void Invalidate() override;

protected:
	void OnValueChanged() override;

private:
	CGUIThreadText m_Text;
	CGUIThreadRefresh m_Refresh;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
