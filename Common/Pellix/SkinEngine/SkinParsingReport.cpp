/*
 * Turns a parse log into one alert, and gathers the messages of collection items into a per-thread
 * report that is shown once. ShowSkinParsingReport picks the box by the worst message type present
 * (0 error, 1 warning, 2 info). It lists the messages of that type and, as its flags allow, the
 * lower ones. Item messages reach the thread's SItemErrorReport through ReportItemErrors.
 * OpenItemErrorReport and CloseItemErrorReport are paired on one thread, and the close shows
 * everything gathered in one box with a null parent.
 */
#include "Pellix/SkinEngine/SkinParsingReport.h"

#include "Pellix/GUI/AlertFunctions.h"

#include <algorithm>
#include <memory>
#include <string>

namespace Pellix
{
namespace SkinEngine
{

namespace
{
// Each message goes on its own line led by "- " and the label; an empty label leaves the bare
// text.
void AppendLine(Core::CCharString& text, const char* label, const char* message)
{
	text.Append("\n- ");
	text.Append(label);
	text.Append(message);
}
} // namespace

void ShowSkinParsingReport(CoreUtilities::CMemMessageLog& log, GUI::IWidget* widget, bool showWarnings,
                           bool showInfo)
{
	// Without a widget the alert gets a null parent.
	void* parent = widget ? GUI::GetAlertParentHandle(widget) : nullptr;
	Core::CCharString text;
	// Any error wins; warnings and information are listed beside the errors only when their flags
	// are set.
	if (log.CountMessages(0) > 0)
	{
		text.Assign("There were errors while parsing the skin:");
		for (int i = 0; i < log.GetMessagesCount(); ++i)
		{
			const CoreUtilities::CMemMessageLog::CMessage& message = log.GetMessageAt(i);
			if (message.GetType() == 0)
				AppendLine(text, "error: ", message.GetText());
			else if (message.GetType() == 1 && showWarnings)
				AppendLine(text, "warning: ", message.GetText());
			else if (message.GetType() == 2 && showInfo)
				AppendLine(text, "info: ", message.GetText());
		}
		GUI::ShowErrorMessage(parent, text.GetString(), "Skin Parsing Error");
		return;
	}
	// With warnings but showWarnings false, control falls through to the success path, so those
	// warnings are never listed.
	if (log.CountMessages(1) > 0 && showWarnings)
	{
		text.Assign("There were warnings while parsing the skin:");
		for (int i = 0; i < log.GetMessagesCount(); ++i)
		{
			const CoreUtilities::CMemMessageLog::CMessage& message = log.GetMessageAt(i);
			if (message.GetType() == 1)
				AppendLine(text, "warning: ", message.GetText());
			else if (message.GetType() == 2 && showInfo)
				AppendLine(text, "info: ", message.GetText());
		}
		GUI::ShowWarningMessage(parent, text.GetString(), "Skin Parsing Warning");
		return;
	}
	// The success line is added to the caller's log even when showInfo is false. It is added
	// before the loop below, so it is listed last.
	log.AddMessage(2, "Skin parsing successful", 0);
	if (!showInfo)
		return;
	text.Assign("Information logged during skin parsing:");
	for (int i = 0; i < log.GetMessagesCount(); ++i)
	{
		const CoreUtilities::CMemMessageLog::CMessage& message = log.GetMessageAt(i);
		if (message.GetType() == 2)
			AppendLine(text, "", message.GetText());
	}
	GUI::ShowInfoMessage(parent, text.GetString(), "Skin Parsing Info");
}

namespace
{
// What one open report has gathered: the kept lines, plus counts of the errors and warnings
// dropped past the cap.
struct SItemErrorReport
{
	CoreUtilities::CMemMessageLog log;
	int unlistedErrors = 0;
	int unlistedWarnings = 0;
};

// Collections are changed on the thread that sets their counts; each thread gathers its own.
thread_local std::unique_ptr<SItemErrorReport> t_ItemErrors;

bool IsListed(const std::vector<std::string>& texts, const char* text)
{
	return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Keeps every error and only those warnings whose text exactly matches one in warnings;
// information messages are dropped.
void AddItemMessages(SItemErrorReport& report, const char* itemName,
                     const CoreUtilities::CMemMessageLog& itemLog, const std::vector<std::string>& warnings)
{
	for (int i = 0; i < itemLog.GetMessagesCount(); ++i)
	{
		const CoreUtilities::CMemMessageLog::CMessage& message = itemLog.GetMessageAt(i);
		const int type = message.GetType();
		if (type != 0 && !(type == 1 && IsListed(warnings, message.GetText())))
			continue;
		// With 103 errors, for example, 100 lines are kept and 3 are counted; the summary lines
		// added at close can take the log to 102 messages.
		if (report.log.GetMessagesCount() >= kMaxReportedItemErrors)
		{
			++(type == 0 ? report.unlistedErrors : report.unlistedWarnings);
			continue;
		}
		// A null item name gives a line that starts with ": ".
		const std::string line = std::string(itemName != nullptr ? itemName : "") + ": " + message.GetText();
		report.log.AddMessage(type, line.c_str(), 0);
	}
}
} // namespace

bool OpenItemErrorReport()
{
	if (t_ItemErrors != nullptr)
		return false;
	t_ItemErrors.reset(new SItemErrorReport());
	return true;
}

void CloseItemErrorReport()
{
	// Out of the thread's slot first: showing the report must not find it open.
	std::unique_ptr<SItemErrorReport> report(std::move(t_ItemErrors));
	// Nothing is shown when no report was open or nothing was kept; the report is freed when this
	// function returns either way.
	if (report == nullptr || report->log.GetMessagesCount() == 0)
		return;
	if (report->unlistedErrors > 0)
	{
		const std::string line =
		    std::to_string(report->unlistedErrors) + " more errors of collection items are not listed";
		report->log.AddMessage(0, line.c_str(), 0);
	}
	if (report->unlistedWarnings > 0)
	{
		const std::string line =
		    std::to_string(report->unlistedWarnings) + " more warnings of collection items are not listed";
		report->log.AddMessage(1, line.c_str(), 0);
	}
	// Only the warnings of skins that show them were added.
	ShowSkinParsingReport(report->log, nullptr, true, false);
}

void ReportItemErrors(const char* itemName, const CoreUtilities::CMemMessageLog& itemLog,
                      const std::vector<std::string>& warnings)
{
	// With no errors and no candidate warnings, no report is opened. Candidate warnings that match
	// nothing still open one, which closes empty and shows nothing.
	if (itemLog.CountMessages(0) == 0 && warnings.empty())
		return;
	// Inside an already open report the messages just join it; otherwise this call opens, fills
	// and closes a report of its own.
	const bool opened = OpenItemErrorReport();
	AddItemMessages(*t_ItemErrors, itemName, itemLog, warnings);
	if (opened)
		CloseItemErrorReport();
}

} // namespace SkinEngine
} // namespace Pellix
