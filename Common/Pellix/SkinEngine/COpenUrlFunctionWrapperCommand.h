// The command of an "OpenUrl" action: opens the current text of a string object of the model with
// the system's default application each time the action runs.
#pragma once

#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/IDisconnect.h"
#include "Pellix/Core/TIConnect.h"
#include "Pellix/Core/TValue.h"
#include "Pellix/DataModel/Objects/IConstStringInfo.h"
#include "Pellix/DataModel/TICaptureObject.h"

class COpenUrlFunctionWrapperCommand
    : public virtual Pellix::Core::ICommand,
      public virtual Pellix::Core::IDisconnect,
      public virtual Pellix::Core::TIConnect<
          Pellix::DataModel::TIConstCaptureObject<const char*, Pellix::DataModel::Objects::IConstStringInfo>>
{
public:
	typedef Pellix::DataModel::TIConstCaptureObject<const char*, Pellix::DataModel::Objects::IConstStringInfo>
	    IConstString;

	COpenUrlFunctionWrapperCommand() : m_Value(nullptr) {}

	// Reads the text at each run; nothing while no string is connected.
	void Execute() override;
	// Replaces any earlier string; the string is not owned.
	void Connect(IConstString& source) override { m_Value = &source; }
	void Disconnect() override { m_Value = nullptr; }

private:
	const Pellix::Core::TIConstValue<const char*>* m_Value;
};
