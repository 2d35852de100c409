#include "Platform/Pellix/GUI/CCustomWidget.h"

namespace Pellix
{
namespace GUI
{

bool CCustomWidget::CreateNative(IWidget* parent)
{
	return CreateInWidget(parent);
}

} // namespace GUI
} // namespace Pellix
