// The report shown after a skin or model was read: the log's errors (and, when asked, warnings and
// information) in one alert, or the success information.
#pragma once

#include "Pellix/CoreUtilities/CMemMessageLog.h"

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

} // namespace SkinEngine
} // namespace Pellix
