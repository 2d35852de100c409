#include "Pellix/GUI/AlertFunctions.h"

#include "Platform/Pellix/GUI/RecordedAlerts.h"

#include <cstdio>
#include <mutex>

namespace Pellix
{
namespace GUI
{

namespace
{
// Skins load on the GUI thread and models on the message-loop thread: both may alert at once.
std::mutex& GetRecordLock()
{
	static std::mutex lock;
	return lock;
}

std::vector<CRecordedAlert>& GetRecord()
{
	static std::vector<CRecordedAlert> record;
	return record;
}

void Record(EAlertKind kind, void* parent, const char* text, const char* title)
{
	static const char* const kKindNames[] = {"error", "warning", "info"};
	std::lock_guard<std::mutex> guard(GetRecordLock());
	GetRecord().push_back(CRecordedAlert{kind, parent, Core::CCharString(text), Core::CCharString(title)});
	std::fprintf(stderr, "[alert %s] %s: %s\n", kKindNames[kind], title ? title : "", text ? text : "");
}
} // namespace

void ShowErrorMessage(void* parent, const char* text, const char* title)
{
	Record(kAlertError, parent, text, title);
}

void ShowWarningMessage(void* parent, const char* text, const char* title)
{
	Record(kAlertWarning, parent, text, title);
}

void ShowInfoMessage(void* parent, const char* text, const char* title)
{
	Record(kAlertInfo, parent, text, title);
}

void* GetAlertParentHandle(IWidget*)
{
	// No widget has a native view on Linux yet.
	return nullptr;
}

std::vector<CRecordedAlert> GetRecordedAlerts()
{
	std::lock_guard<std::mutex> guard(GetRecordLock());
	return GetRecord();
}

void ClearRecordedAlerts()
{
	std::lock_guard<std::mutex> guard(GetRecordLock());
	GetRecord().clear();
}

} // namespace GUI
} // namespace Pellix
