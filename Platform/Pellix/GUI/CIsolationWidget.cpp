/*
 * Creates the plain native view either in a parent widget or, once the handle is cast to a view,
 * in a bare host view.
 */
#include "Platform/Pellix/GUI/CIsolationWidget.h"

#include "Pellix/GUI/OSXGUIUtils.h"

namespace Pellix
{
namespace GUI
{

bool CIsolationWidget::CreateNative(IWidget* parent)
{
	return CreateInWidget(parent);
}

bool CIsolationWidget::CreateInHostView(void* view)
{
	return CreateInView(static_cast<id>(OSXGUIUtils::CastToView(view)));
}

} // namespace GUI
} // namespace Pellix
