// Modal alerts of the platform layer: a box with a title and a text, in the critical, warning or
// informational style, parented on a native view (or on nothing). Each returns when dismissed.
#pragma once

namespace Pellix
{
namespace GUI
{

class IWidget;

void ShowErrorMessage(void* parent, const char* text, const char* title);
void ShowWarningMessage(void* parent, const char* text, const char* title);
void ShowInfoMessage(void* parent, const char* text, const char* title);

// The native view of a widget, to parent an alert on; null for a null widget or a widget without
// a native view.
void* GetAlertParentHandle(IWidget* widget);

} // namespace GUI
} // namespace Pellix
