// The user manual: its PDF's cross-reference table points at every object exactly, its pages and
// streams are counted and sized right, lines stay inside the margins, and texts past the bounds are
// refused.

#include "Tools/SkinArt/ManualPDF.h"

#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using PellixTest::CTempFolder;
using namespace Tools::SkinArt;

namespace
{

// Both tests read the same source text, so the shipped PDF check and the layout cases see
// identical input.
std::string ShippedManualText()
{
	return CTempFolder::ReadFile(std::string(PELLIX_SOURCE_ROOT) + "/Resources/Manual/manual.txt");
}

// The number after "key " in the text from 'from' on; -1 when absent.
long NumberAfter(const std::string& text, const std::string& key, size_t from = 0)
{
	// The key carries its own trailing separator (a space or newline), so strtol starts right at
	// the digits; with "/Size 12 " and key "/Size " the result is 12.
	const size_t at = text.find(key, from);
	if (at == std::string::npos)
		return -1;
	return std::strtol(text.c_str() + at + key.size(), nullptr, 10);
}

// The search restarts one byte after each hit, so overlapping matches count: "aa" in "aaa" gives
// 2.
size_t CountOf(const std::string& text, const std::string& what)
{
	size_t count = 0;
	for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
		++count;
	return count;
}

// Checks the file's structure as a reader walks it: the last "startxref" names the "xref" table, whose
// entries each point at "N 0 obj" of their own number, and every stream is as long as it says.
void ExpectSoundPDF(const std::string& pdf, int pages)
{
	// The header must be exactly these 9 bytes, newline included, at offset 0.
	ASSERT_EQ(pdf.compare(0, 9, "%PDF-1.4\n"), 0);
	ASSERT_GE(pdf.size(), 6u);
	EXPECT_EQ(pdf.compare(pdf.size() - 6, 6, "%%EOF\n"), 0);
	// Searching from the last "startxref" reads the offset on the line after it; if none exists,
	// rfind gives npos, find from npos gives npos, NumberAfter returns -1, and the assertion below
	// stops the test.
	const long xref = NumberAfter(pdf, "startxref\n", pdf.rfind("startxref"));
	ASSERT_GT(xref, 0);
	ASSERT_EQ(pdf.compare(static_cast<size_t>(xref), 5, "xref\n"), 0);
	const long first = NumberAfter(pdf, "xref\n", static_cast<size_t>(xref));
	// A table that opens with "xref\n0 7\n" gives first 0 and count 7, so objects 0 to 6 have
	// entries.
	const long count = NumberAfter(pdf, "xref\n0 ", static_cast<size_t>(xref));
	ASSERT_EQ(first, 0);
	ASSERT_GT(count, 1);
	EXPECT_EQ(NumberAfter(pdf, "/Size ", static_cast<size_t>(xref)), count);
	// Moves past the "0 N" subsection line to its first 20-byte entry.
	size_t entry = pdf.find('\n', static_cast<size_t>(xref) + 5) + 1;
	// Entry 0 is the head of the free list, generation 65535, marked 'f'.
	EXPECT_EQ(pdf.substr(entry, 20), "0000000000 65535 f \n");
	for (long number = 1; number < count; ++number)
	{
		// Every entry is exactly 20 bytes, so entry n starts 20·n bytes after entry 0.
		entry += 20;
		SCOPED_TRACE("object " + std::to_string(number));
		const std::string line = pdf.substr(entry, 20);
		// A ten-digit offset, generation 00000 and 'n'; strtoul then reads the offset from the
		// first ten characters.
		ASSERT_EQ(line.substr(10), " 00000 n \n");
		const size_t offset = std::strtoul(line.c_str(), nullptr, 10);
		const std::string header = std::to_string(number) + " 0 obj\n";
		ASSERT_LT(offset, pdf.size());
		EXPECT_EQ(pdf.compare(offset, header.size(), header), 0);
		// The object before it ends right where this one starts.
		if (number > 1)
		{
			// "endobj\n" is 7 bytes, so this proves no bytes lie between consecutive objects.
			EXPECT_EQ(pdf.compare(offset - 7, 7, "endobj\n"), 0);
		}
	}
	// The trailer must follow the last entry directly, so the table holds no extra or missing
	// lines.
	EXPECT_EQ(pdf.compare(entry + 20, 8, "trailer\n"), 0);
	// The first "/Count " found is taken as the page tree's total.
	EXPECT_EQ(NumberAfter(pdf, "/Count "), pages);
	// The trailing space keeps "/Type /Pages" from matching, so only leaf pages are counted.
	EXPECT_EQ(CountOf(pdf, "/Type /Page "), static_cast<size_t>(pages));
	// For "/Length 42", "endstream" must begin exactly 42 bytes after "stream\n", so the stated
	// length is neither short nor long.
	for (size_t at = pdf.find("/Length "); at != std::string::npos; at = pdf.find("/Length ", at + 1))
	{
		const long length = NumberAfter(pdf, "/Length ", at);
		const size_t start = pdf.find("stream\n", at) + 7;
		EXPECT_EQ(pdf.compare(start + static_cast<size_t>(length), 9, "endstream"), 0);
	}
}

} // namespace

TEST(ManualPDF, CrossReferencesPointAtEveryObject)
{
	// A 400-character word is wider than any line, so layout has to break it.
	std::string longWord(400, 'W');
	std::string manyLines;
	// 300 paragraphs separated by blank lines are expected to span several pages.
	for (int i = 0; i < 300; ++i)
		manyLines += "Line " + std::to_string(i) + " of a long text\n\n";
	struct SCase
	{
		const char* m_Name;
		std::string m_Text;
		bool m_SeveralPages;
	};
	const SCase cases[] = {
	    {"the shipped manual", ShippedManualText(), true},
	    {"escapes and other characters", "# (Brackets) \\ back\n\nText (with) \\ and caf\xC3\xA9 \x01\n", false},
	    {"a word longer than a line", "# Title\n" + longWord + "\n  fixed " + longWord + "\n- " + longWord, false},
	    {"many paragraphs", manyLines, true},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.m_Name);
		SManualLayout layout;
		std::string error;
		ASSERT_TRUE(LayoutManual(c.m_Text, layout, error)) << error;
		EXPECT_EQ(layout.m_Pages > 1, c.m_SeveralPages);
		std::string pdf;
		ASSERT_TRUE(MakeManualPDF(c.m_Text, "Manual (test)", pdf, error)) << error;
		ExpectSoundPDF(pdf, layout.m_Pages);
		for (const SManualLine& line : layout.m_Lines)
		{
			SCOPED_TRACE(line.m_Text);
			EXPECT_GE(line.m_X, kManualMargin);
			// The 0.01 allows float rounding when a line is filled to the margin exactly.
			EXPECT_LE(line.m_X + ManualTextWidth(line.m_Font, line.m_Text, line.m_Size),
			          kManualPageWidth - kManualMargin + 0.01f);
			EXPECT_GT(line.m_Y, kManualMargin);
			EXPECT_LT(line.m_Y, kManualPageHeight - kManualMargin);
			for (char ch : line.m_Text)
				EXPECT_TRUE(ch >= 32 && ch < 127);
		}
	}
}

TEST(ManualPDF, ShippedManualListsTheParametersAndMenu)
{
	const std::string text = ShippedManualText();
	const std::string pdf = CTempFolder::ReadFile(std::string(BANDORA_DATA_FOLDER) + "/manual.pdf");
	std::string expected;
	std::string error;
	ASSERT_TRUE(MakeManualPDF(text, "Rurideza Bandora User Manual", expected, error)) << error;
	// The shipped file must match a fresh run byte for byte, so output depends only on the text
	// and title.
	EXPECT_EQ(pdf, expected);
	// The brackets appear escaped because they sit inside PDF strings.
	for (const char* words : {"Gain 5 \\(S\\)", "OUT:Clip \\(M\\)", "Preset Settings...", "Legal Information",
	                          "/BaseFont /Helvetica ", "/BaseFont /Courier "})
		EXPECT_NE(pdf.find(words), std::string::npos) << words;
}

TEST(ManualPDF, TextsPastTheBoundsAreRefused)
{
	std::string pages;
	// 100 indented rows for each allowed page, expected here to exceed kMaxManualPages.
	for (int i = 0; i < 100 * kMaxManualPages; ++i)
		pages += "  row\n";
	struct SCase
	{
		const char* m_Name;
		std::string m_Text;
		const char* m_Message;
	};
	const SCase cases[] = {
	    {"empty", "\n \n", "empty"},
	    {"too large", std::string(kMaxManualBytes + 1, 'a'), "larger than"},
	    {"too many pages", pages, "pages"},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.m_Name);
		// Only the return value and the error message are checked, not what happens to pdf.
		std::string pdf = "old";
		std::string error;
		EXPECT_FALSE(MakeManualPDF(c.m_Text, "Manual", pdf, error));
		EXPECT_NE(error.find(c.m_Message), std::string::npos) << error;
	}
}
