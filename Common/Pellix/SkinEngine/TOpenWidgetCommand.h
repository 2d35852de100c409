// Deferred creation of a skin's native objects: the element handlers build a native widget or a
// tooltip while the skin is read, but its native counterpart is made inside its parent only once the
// whole skin is read and every widget is connected to its model objects.
#pragma once

#include "Pellix/Core/ICommand.h"
#include "Pellix/GUI/ILightWidget.h"
#include "Pellix/GUI/ISystemObject.h"
#include "Pellix/GUI/IWidget.h"

#include <type_traits>

namespace Pellix
{
namespace SkinEngine
{

namespace OpenCommand
{
// The creation of the object in a parent of the kind W.
inline bool Create(GUI::IChildCreate& object, GUI::ILightWidget* parent)
{
	return object.CreateInLightWidget(parent);
}
inline bool Create(GUI::IChildCreate& object, GUI::IWidget* parent)
{
	return object.Create(parent);
}
} // namespace OpenCommand

// A window-like object (a tooltip) opened on a light widget or on a native widget (W is
// GUI::ILightWidget or GUI::IWidget). Nothing is owned; a failed creation leaves the object unopened.
template <class W> class TOpenWindowCommand : public Core::ICommand
{
	static_assert(std::is_same<W, GUI::ILightWidget>::value || std::is_same<W, GUI::IWidget>::value,
	              "a parent is a light widget or a native widget");

public:
	TOpenWindowCommand(GUI::IChildCreate* window, W* parent) : m_Window(window), m_Parent(parent) {}

	void Execute() override { OpenCommand::Create(*m_Window, m_Parent); }

private:
	GUI::IChildCreate* m_Window;
	W* m_Parent;
};

// A native widget opened in its parent, then stacked just above its sibling (the native widget read
// before it in the skin, or null), so that native views keep the order of the skin file. Nothing is
// owned.
template <class W> class TOpenWidgetCommand : public Core::ICommand
{
	static_assert(std::is_same<W, GUI::ILightWidget>::value || std::is_same<W, GUI::IWidget>::value,
	              "a parent is a light widget or a native widget");

public:
	TOpenWidgetCommand(GUI::ICreatableWidget* widget, W* parent, GUI::IWidget* sibling)
	    : m_Widget(widget), m_Parent(parent), m_Sibling(sibling)
	{
	}

	void Execute() override
	{
		OpenCommand::Create(*m_Widget, m_Parent);
		if (m_Sibling != nullptr)
			m_Widget->PlaceAbove(m_Sibling);
	}

private:
	GUI::ICreatableWidget* m_Widget;
	W* m_Parent;
	GUI::IWidget* m_Sibling;
};

} // namespace SkinEngine
} // namespace Pellix
