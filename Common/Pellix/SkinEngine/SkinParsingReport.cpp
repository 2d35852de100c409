#include "Pellix/SkinEngine/SkinParsingReport.h"

#include "Pellix/GUI/AlertFunctions.h"

namespace Pellix
{
namespace SkinEngine
{

namespace
{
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
	void* parent = widget ? GUI::GetAlertParentHandle(widget) : nullptr;
	Core::CCharString text;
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

} // namespace SkinEngine
} // namespace Pellix
