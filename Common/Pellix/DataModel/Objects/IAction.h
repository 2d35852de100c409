// An action: a named command with an enabled state, for menus and buttons bound by id.
#pragma once

#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/IEnable.h"
#include "Pellix/DataModel/Objects/IActionInfo.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

class IConstAction : public virtual Core::IConstEnable, public virtual Core::ICommand
{
public:
	static const char* GetInterfaceID() { return "{4C631B07-8FDD-4987-9124-736B79C0F3E0}"; }

	virtual const IConstActionInfo& GetInfo() const = 0;
};

class IAction : public virtual IConstAction, public virtual Core::IEnable
{
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
