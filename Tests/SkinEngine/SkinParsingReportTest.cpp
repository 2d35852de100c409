/*
 * Checks ShowSkinParsingReport against a table: each case builds a log with an info message and an
 * optional warning and error, clears the recorded alerts, calls the report, and then checks the
 * one recorded alert's kind, parent, title and text, or that no alert was shown. The same case
 * checks that the report appends "Skin parsing successful" to the log when the outcome is an info
 * alert or no alert, and adds nothing otherwise.
 */
#include "Pellix/SkinEngine/SkinParsingReport.h"

#include "Platform/Pellix/GUI/RecordedAlerts.h"

#include <gtest/gtest.h>

#include <string>

using namespace Pellix;
using namespace Pellix::SkinEngine;

TEST(SkinParsingReport, ShowsErrorsWarningsOrSuccessWithTheirTitlesAndTexts)
{
	const struct
	{
		const char* m_Name;
		bool m_Error;
		bool m_Warning;
		bool m_ShowWarnings;
		bool m_ShowInfo;
		int m_Kind; // -1: nothing shown
		const char* m_Title;
		const char* m_Text;
	} cases[] = {
	    {"errors with everything shown", true, true, true, true, GUI::kAlertError, "Skin Parsing Error",
	     "There were errors while parsing the skin:\n- info: i1\n- warning: w1\n- error: e1"},
	    {"errors alone", true, true, false, false, GUI::kAlertError, "Skin Parsing Error",
	     "There were errors while parsing the skin:\n- error: e1"},
	    {"warnings", false, true, true, true, GUI::kAlertWarning, "Skin Parsing Warning",
	     "There were warnings while parsing the skin:\n- info: i1\n- warning: w1"},
	    {"warnings without info", false, true, true, false, GUI::kAlertWarning, "Skin Parsing Warning",
	     "There were warnings while parsing the skin:\n- warning: w1"},
	    {"hidden warnings are a success", false, true, false, true, GUI::kAlertInfo, "Skin Parsing Info",
	     "Information logged during skin parsing:\n- i1\n- Skin parsing successful"},
	    {"success without info shows nothing", false, false, true, false, -1, "", ""},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.m_Name);
		CoreUtilities::CMemMessageLog log;
		// Types 2, 1 and 0 are info, warning and error; they are added in that order, the order
		// the alert text lists them in.
		log.AddMessage(2, "i1", 0);
		if (c.m_Warning)
			log.AddMessage(1, "w1", 0);
		if (c.m_Error)
			log.AddMessage(0, "e1", 0);
		// Taken before the report, so that a message the report adds can be counted.
		const int before = log.GetMessagesCount();
		GUI::ClearRecordedAlerts();
		// Passing a null parent must give an alert whose parent is null.
		ShowSkinParsingReport(log, nullptr, c.m_ShowWarnings, c.m_ShowInfo);
		const std::vector<GUI::CRecordedAlert> alerts = GUI::GetRecordedAlerts();
		if (c.m_Kind < 0)
		{
			EXPECT_TRUE(alerts.empty());
		}
		else
		{
			ASSERT_EQ(1u, alerts.size());
			EXPECT_EQ(c.m_Kind, alerts[0].m_Kind);
			EXPECT_EQ(nullptr, alerts[0].m_Parent);
			EXPECT_STREQ(c.m_Title, alerts[0].m_Title.GetString());
			EXPECT_STREQ(c.m_Text, alerts[0].m_Text.GetString());
		}
		// Hidden warnings count as success, like a run with nothing to show.
		const bool success = c.m_Kind == GUI::kAlertInfo || c.m_Kind < 0;
		EXPECT_EQ(before + (success ? 1 : 0), log.GetMessagesCount());
		if (success)
		{
			EXPECT_STREQ("Skin parsing successful", log.GetMessageAt(log.GetMessagesCount() - 1).GetText());
		}
	}
	// Emptied again so recorded alerts do not reach other tests.
	GUI::ClearRecordedAlerts();
}
