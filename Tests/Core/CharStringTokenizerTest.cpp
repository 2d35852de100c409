/*
 * Checks that CCharStringTokenizer splits a string on a separator character. It yields one token
 * more than there are separators, with empty tokens for adjacent, leading and trailing separators,
 * and no tokens at all for an empty source.
 */
#include "Pellix/Core/CCharStringTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Pellix::Core;

TEST(CharStringTokenizer, ProducesEmptyTokensBetweenAndAtTheEndsOfSeparators)
{
	struct Case
	{
		const char* source;
		std::vector<std::string> tokens;
	};
	const Case cases[] = {
	    {"a;b", {"a", "b"}}, {"a;;b", {"a", "", "b"}}, {";a", {"", "a"}},
	    {"a;", {"a", ""}},   {";", {"", ""}},          {"", {}},
	    {"abc", {"abc"}},    {";;", {"", "", ""}},     {"ab;cd;", {"ab", "cd", ""}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.source);
		const CCharString source(c.source);
		CCharStringTokenizer tokenizer(source, ';');
		std::vector<std::string> tokens;
		// Twice: First restarts from the beginning.
		for (int pass = 0; pass < 2; ++pass)
		{
			tokens.clear();
			// The cap of ten tokens stops the loop if IsEnd never becomes true.
			for (tokenizer.First(); !tokenizer.IsEnd() && tokens.size() < 10; tokenizer.Next())
				tokens.push_back(tokenizer.GetToken().GetString());
			EXPECT_EQ(tokens, c.tokens);
		}
		// Viewed as a CCharString, the tokenizer reads empty once the pass has ended, and Next
		// past the end keeps it at the end.
		EXPECT_STREQ(static_cast<const CCharString&>(tokenizer).GetString(), "");
		tokenizer.Next();
		EXPECT_TRUE(tokenizer.IsEnd());
	}
}
