/*
 * Checks the in-memory message log. AddMessage stores a type, a copy of the text and a level;
 * CountMessages counts all messages or one type; RemoveMessages drops one type and Clear empties
 * the log. Describe flattens the log into "type:text" pairs in stored order, so the whole contents
 * compare as one string.
 */
#include "Pellix/CoreUtilities/CMemMessageLog.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using Pellix::CoreUtilities::CMemMessageLog;

namespace
{
std::string Describe(const CMemMessageLog& log)
{
	std::string text;
	for (int i = 0; i < log.GetMessagesCount(); ++i)
	{
		const CMemMessageLog::CMessage& message = log.GetMessageAt(i);
		if (!text.empty())
			text += ", ";
		text += std::to_string(message.GetType()) + ":" + message.GetText();
	}
	return text;
}
} // namespace

TEST(MemMessageLog, CountsByTypeAndRemovesOneTypeKeepingTheOrderOfTheRest)
{
	CMemMessageLog log;
	log.AddMessage(0, "e1", 0);
	log.AddMessage(1, "w1", 0);
	log.AddMessage(2, "i1", 0);
	log.AddMessage(0, "e2", 0);
	log.AddMessage(1, "w2", 0);
	// Type 7 is outside 0–2, yet it is stored and counted like any other.
	log.AddMessage(7, "odd", 0);

	EXPECT_EQ(6, log.CountMessages());
	EXPECT_EQ(2, log.CountMessages(0));
	EXPECT_EQ(2, log.CountMessages(1));
	EXPECT_EQ(1, log.CountMessages(2));
	EXPECT_EQ(1, log.CountMessages(7));
	EXPECT_EQ(0, log.CountMessages(3));

	log.RemoveMessages(0);
	EXPECT_EQ("1:w1, 2:i1, 1:w2, 7:odd", Describe(log));
	EXPECT_EQ(0, log.CountMessages(0));
	EXPECT_EQ(4, log.CountMessages());

	log.Clear();
	EXPECT_EQ(0, log.CountMessages());
	EXPECT_EQ("", Describe(log));
}

TEST(MemMessageLog, ANewLogKeepsEveryLevelBecauseItsMaximumComparesUnsigned)
{
	// The maximum level starts at -1; compared signed it would drop everything, unsigned it is the
	// greatest level there is.
	CMemMessageLog log;
	log.AddMessage(0, "zero", 0);
	log.AddMessage(0, "high", 0x80000000u);
	// 0x80000000 would be negative as a signed int. It is kept, and so is UINT_MAX.
	log.AddMessage(1, "max", UINT_MAX);

	EXPECT_EQ(3, log.CountMessages());
	EXPECT_EQ(2, log.CountMessages(0));
	EXPECT_EQ(1, log.CountMessages(1));
	EXPECT_EQ("0:zero, 0:high, 1:max", Describe(log));
}

TEST(MemMessageLog, CopiesTheTextAndStoresANullTextAsEmpty)
{
	CMemMessageLog log;
	char text[] = "original";
	log.AddMessage(0, text, 0);
	// The log keeps its own copy, so the later change to the buffer doesn't alter the stored
	// message.
	text[0] = 'X';
	log.AddMessage(2, nullptr, 0);

	ASSERT_EQ(2, log.GetMessagesCount());
	EXPECT_STREQ("original", log.GetMessageAt(0).GetText());
	EXPECT_STREQ("", log.GetMessageAt(1).GetText());
	EXPECT_EQ(2, log.GetMessageAt(1).GetType());
}
