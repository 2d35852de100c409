// A titled menu, usually a sub-menu of another: choosing one of its items runs that item's action.
#pragma once

#include "Platform/Pellix/GUI/CMenuBase.h"

namespace Pellix
{
namespace GUI
{

class CMenu : public CMenuBase
{
public:
	explicit CMenu(const char* title) : CMenuBase(title) {}

	void OnItemSelected(int index) override;
};

} // namespace GUI
} // namespace Pellix
