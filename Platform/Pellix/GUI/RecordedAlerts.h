// Every alert is recorded here, in order, and written to standard error when it is made, whatever
// thread makes it; its message box follows on the GUI thread. Tests read the record.
#pragma once

#include "Pellix/Core/CCharString.h"

#include <vector>

namespace Pellix
{
namespace GUI
{

enum EAlertKind
{
	kAlertError = 0,
	kAlertWarning = 1,
	kAlertInfo = 2
};

struct CRecordedAlert
{
	EAlertKind m_Kind;
	void* m_Parent;
	Core::CCharString m_Text;
	Core::CCharString m_Title;
};

// A copy of the calls so far, oldest first; safe from any thread.
std::vector<CRecordedAlert> GetRecordedAlerts();
void ClearRecordedAlerts();

} // namespace GUI
} // namespace Pellix
