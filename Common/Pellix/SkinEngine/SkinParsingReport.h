// The report shown after a skin or model was read: the log's errors (and, when asked, warnings and
// information) in one alert, or the success information.
#pragma once

#include "Pellix/CoreUtilities/CMemMessageLog.h"

#include <string>
#include <vector>

namespace Pellix
{
namespace GUI
{
class IWidget;
}

namespace SkinEngine
{

// With an error: an error box "Skin Parsing Error"; else with a warning shown: a warning box "Skin
// Parsing Warning"; else "Skin parsing successful" is added to the log as information and, when
// showInfo, the information is shown in "Skin Parsing Info". The widget (or null) parents the box.
void ShowSkinParsingReport(CoreUtilities::CMemMessageLog& log, GUI::IWidget* widget, bool showWarnings,
                           bool showInfo);

// The errors and warnings of collection items, gathered per change of a collection's count so that a
// skin cannot raise one modal box per item: the first collection whose count changes on a thread
// opens the report, every item built until it closes it (the items of nested collections included)
// adds its messages, each line led by the item's name, and the report is shown once when it closes:
// as an error report when it holds an error, else as a warning report. Past kMaxReportedItemErrors
// lines, the rest are only counted in last lines.
const int kMaxReportedItemErrors = 100;
// False when a report is already open on this thread: only the call that opened it closes it.
bool OpenItemErrorReport();
void CloseItemErrorReport();
// The errors of the item's log and, of its warnings, those among the texts given (the warnings about
// files and views that this item was the first to meet); with no report open, they are shown in a
// report of their own.
void ReportItemErrors(const char* itemName, const CoreUtilities::CMemMessageLog& itemLog,
                      const std::vector<std::string>& warnings);

} // namespace SkinEngine
} // namespace Pellix
