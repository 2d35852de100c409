/*
 * Opens the connected string's current text with the system's default application.
 */
#include "Pellix/SkinEngine/COpenUrlFunctionWrapperCommand.h"

#include "Pellix/System/OpenWithSystem.h"

void COpenUrlFunctionWrapperCommand::Execute()
{
	if (m_Value != nullptr)
		Pellix::System::OpenWithSystem(m_Value->GetValue());
}
