#include "Platform/Pellix/DataModel/GUIWidgets/CGUISysParamTextEditBox.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

CGUISysParamTextEditBox::CGUISysParamTextEditBox(ICaptureParam& param)
    : Core::TRefHolder<Controls::CParamTextControl, 0>(param), GUI::Widgets::CTextEditBoxBase(&Get()),
      m_Refresh(*this, [this] { Invalidate(); })
{
	SetChangeOnType(false);
}

void CGUISysParamTextEditBox::Invalidate()
{
	if (m_Refresh.IsGUIThreadOrPost())
		CTextEditBoxBase::Invalidate();
}

CGUISysStringEditBox::CGUISysStringEditBox(ICaptureString& string)
    : Core::TRefHolder<Controls::CStringControl, 0>(string), GUI::Widgets::CTextEditBoxBase(&Get()),
      m_Refresh(*this, [this] { Invalidate(); })
{
	SetChangeOnType(true);
}

void CGUISysStringEditBox::Invalidate()
{
	if (m_Refresh.IsGUIThreadOrPost())
		CTextEditBoxBase::Invalidate();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
