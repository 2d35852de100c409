// The latest alerts, in order, recorded when they are made, whatever thread makes them; their message
// boxes follow on the GUI thread. Tests read the record.
#pragma once

#include "Pellix/Core/CCharString.h"

#include <cstddef>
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

// How many alerts the record keeps: a newer one drops the oldest.
const size_t kMaxRecordedAlerts = 64;

// A copy of the latest calls, oldest first; safe from any thread.
std::vector<CRecordedAlert> GetRecordedAlerts();
void ClearRecordedAlerts();

} // namespace GUI
} // namespace Pellix
