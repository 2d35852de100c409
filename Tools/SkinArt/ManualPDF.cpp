/*
 * Lays out a plain-text manual written in a small line-based markup onto fixed pages and writes it
 * as a PDF 1.4 file whose fonts are standard ones named by reference, so no font data is embedded.
 * LayoutManual sorts lines into headings, fixed-width lines, bullets and paragraphs for CLayouter,
 * which wraps words by measured width, breaks pages and records positioned lines in an
 * SManualLayout. MakeManualPDF numbers the objects, writes one content stream per page from those
 * lines plus a centred footer, and ends with the cross-reference table and trailer.
 */
#include "Tools/SkinArt/ManualPDF.h"

#include <cstdio>

namespace Tools
{
namespace SkinArt
{

namespace
{

// Helvetica's advance widths in thousandths of the size, characters 32 to 126.
const short kHelveticaWidths[95] = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,  // space to /
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,  // 0 to ?
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778, // @ to O
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,  // P to _
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,  // ` to o
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};      // p to ~

// Bold is measured as the regular face widened by this much: a little wider than the bold face
// is, so that a heading never passes the margin.
constexpr float kBoldWidening = 1.1f;

// Sizes and positions are in PDF points, y measured upwards from the bottom of the page.
constexpr float kTextSize = 10.5f;
constexpr float kTextLeading = 14.0f;
constexpr float kHeadingSize = 15.0f;
constexpr float kHeadingBefore = 10.0f;
constexpr float kHeadingLeading = 22.0f;
constexpr float kFixedSize = 8.0f;
constexpr float kFixedLeading = 10.5f;
constexpr float kParagraphGap = 6.0f;
constexpr float kBulletIndent = 14.0f;
constexpr float kTopY = kManualPageHeight - 72.0f;
constexpr float kBottomY = 72.0f;

// Printable ASCII only; each other UTF-8 character becomes one "?".
std::string Printable(const std::string& line)
{
	// Example: "caf" followed by a two-byte character gives "caf?": the lead byte, 0xC0 or above,
	// adds the "?" and the continuation byte adds nothing; control bytes and DEL also become "?".
	std::string out;
	for (unsigned char c : line)
	{
		if (c == '\t')
			out += ' ';
		else if (c >= 32 && c < 127)
			out += static_cast<char>(c);
		else if (c >= 0xC0 || c < 0x80)
			out += '?';
		// UTF-8 continuation bytes add nothing.
	}
	return out;
}

class CLayouter
{
public:
	// Keeps the baseline m_Y of the current page and appends lines in order, so their page numbers
	// never decrease.
	explicit CLayouter(SManualLayout& layout) : m_Layout(layout) {}

	bool Heading(const std::string& text)
	{
		// Only the manual's first heading, placed while m_Y is still kTopY, skips this space; when
		// the heading starts a new page, Line resets m_Y and the space is lost.
		if (m_Y < kTopY)
			m_Y -= kHeadingBefore;
		return Words(text, kManualHeading, kHeadingSize, kHeadingLeading, 0.0f, 0.0f);
	}

	bool Fixed(const std::string& text)
	{
		// Long table lines are cut at the margin rather than folded into a broken table.
		std::string line = text;
		// Characters are dropped from the end until the line fits; at 8 points each fixed
		// character is 4.8 points wide.
		while (!line.empty() && ManualTextWidth(kManualFixed, line, kFixedSize) > Width())
			line.pop_back();
		return Line(kManualFixed, kFixedSize, kFixedLeading, kManualMargin, line);
	}

	bool Paragraph(const std::string& text, bool bullet)
	{
		if (!bullet)
			return Words(text, kManualText, kTextSize, kTextLeading, 0.0f, 0.0f);
		// The dash is laid out as part of the first line; later lines are indented by
		// kBulletIndent.
		return Words("- " + text, kManualText, kTextSize, kTextLeading, 0.0f, kBulletIndent);
	}

	void Gap(float points) { m_Y -= points; }

	const std::string& GetError() const { return m_Error; }

private:
	static float Width() { return kManualPageWidth - 2.0f * kManualMargin; }

	// Fills lines word by word; a word wider than a line is split where it reaches the margin.
	bool Words(const std::string& text, EManualFont font, float size, float leading, float firstIndent,
	           float indent)
	{
		std::string line;
		float lineIndent = firstIndent;
		size_t pos = 0;
		while (pos < text.size())
		{
			while (pos < text.size() && text[pos] == ' ')
				++pos;
			if (pos >= text.size())
				break;
			size_t end = text.find(' ', pos);
			if (end == std::string::npos)
				end = text.size();
			std::string word = text.substr(pos, end - pos);
			pos = end;
			const float room = Width() - lineIndent;
			const std::string candidate = line.empty() ? word : line + " " + word;
			if (ManualTextWidth(font, candidate, size) <= room)
			{
				line = candidate;
				continue;
			}
			if (!line.empty())
			{
				if (!Line(font, size, leading, kManualMargin + lineIndent, line))
					return false;
				lineIndent = indent;
				line.clear();
			}
			// A word too long for a line alone is cut into pieces that each fill a line; each
			// piece holds at least one character, so the word always shrinks even when one
			// character is wider than the line.
			while (ManualTextWidth(font, word, size) > Width() - lineIndent)
			{
				size_t cut = 1;
				while (cut < word.size() &&
				       ManualTextWidth(font, word.substr(0, cut + 1), size) <= Width() - lineIndent)
					++cut;
				if (!Line(font, size, leading, kManualMargin + lineIndent, word.substr(0, cut)))
					return false;
				lineIndent = indent;
				word.erase(0, cut);
			}
			line = word;
		}
		return line.empty() || Line(font, size, leading, kManualMargin + lineIndent, line);
	}

	bool Line(EManualFont font, float size, float leading, float x, const std::string& text)
	{
		// A new page is begun for the first line and whenever the next baseline would fall below
		// kBottomY; reaching kMaxManualPages fails with a message.
		if (m_Layout.m_Pages == 0 || m_Y - leading < kBottomY)
		{
			if (m_Layout.m_Pages >= kMaxManualPages)
			{
				m_Error = "the manual is longer than " + std::to_string(kMaxManualPages) + " pages";
				return false;
			}
			++m_Layout.m_Pages;
			m_Y = kTopY;
		}
		m_Y -= leading;
		m_Layout.m_Lines.push_back({m_Layout.m_Pages, font, size, x, m_Y, text});
		return true;
	}

	SManualLayout& m_Layout;
	float m_Y = kTopY;
	std::string m_Error;
};

// A PDF string literal: parentheses and backslashes escaped.
std::string PDFString(const std::string& text)
{
	std::string out = "(";
	for (char c : text)
	{
		if (c == '(' || c == ')' || c == '\\')
			out += '\\';
		out += c;
	}
	return out + ")";
}

std::string Number(float value)
{
	// Two decimals in the "C" form whatever the process locale: built by hand, not by printf.
	const long hundredths = static_cast<long>(value * 100.0f + (value < 0 ? -0.5f : 0.5f));
	const long whole = hundredths / 100;
	long fraction = hundredths % 100;
	if (fraction < 0)
		fraction = -fraction;
	// The sign is added by hand only when whole is 0, where to_string would lose it, as for -0.25.
	std::string text = (hundredths < 0 && whole == 0 ? "-" : "") + std::to_string(whole);
	if (fraction != 0)
	{
		text += '.';
		text += static_cast<char>('0' + fraction / 10);
		if (fraction % 10 != 0)
			text += static_cast<char>('0' + fraction % 10);
	}
	return text;
}

const char* FontResource(EManualFont font)
{
	return font == kManualHeading ? "/F2" : font == kManualFixed ? "/F3" : "/F1";
}

} // namespace

float ManualTextWidth(EManualFont font, const std::string& text, float size)
{
	// The fixed face advances 0.6 of the size per character: 10 characters at 8 points are 48
	// points wide.
	if (font == kManualFixed)
		return static_cast<float>(text.size()) * 0.6f * size;
	long units = 0;
	for (unsigned char c : text)
		units += (c >= 32 && c < 127) ? kHelveticaWidths[c - 32] : 556;
	const float width = static_cast<float>(units) * size / 1000.0f;
	return font == kManualHeading ? width * kBoldWidening : width;
}

bool LayoutManual(const std::string& text, SManualLayout& layout, std::string& error)
{
	layout = SManualLayout();
	if (text.size() > kMaxManualBytes)
	{
		error = "the manual text is larger than " + std::to_string(kMaxManualBytes) + " bytes";
		return false;
	}
	CLayouter layouter(layout);
	std::string paragraph;
	bool bullet = false;
	bool ok = true;
	// Lays out the gathered paragraph followed by kParagraphGap; with nothing gathered it only
	// resets, so repeated blank lines add no space.
	const auto flush = [&] {
		if (!paragraph.empty())
		{
			ok = ok && layouter.Paragraph(paragraph, bullet);
			layouter.Gap(kParagraphGap);
		}
		paragraph.clear();
		bullet = false;
	};
	size_t start = 0;
	// The <= also reads the text after the last newline; a final newline yields an empty last
	// line, which only flushes.
	while (ok && start <= text.size())
	{
		size_t end = text.find('\n', start);
		if (end == std::string::npos)
			end = text.size();
		std::string line = Printable(text.substr(start, end - start));
		start = end + 1;
		while (!line.empty() && line.back() == ' ')
			line.pop_back();
		if (line.empty())
			flush();
		else if (line.compare(0, 2, "# ") == 0)
		{
			flush();
			ok = ok && layouter.Heading(line.substr(2));
		}
		else if (line.compare(0, 2, "  ") == 0)
		{
			// Two leading spaces mark a fixed-width line, placed alone with no gap after it.
			flush();
			ok = ok && layouter.Fixed(line.substr(2));
		}
		else if (line.compare(0, 2, "- ") == 0)
		{
			// A bullet starts its own paragraph; plain lines that follow join it until a blank
			// line or another marker.
			flush();
			paragraph = line.substr(2);
			bullet = true;
		}
		else
			paragraph += (paragraph.empty() ? "" : " ") + line;
	}
	flush();
	// Text of blank lines only places no line and so has no page.
	if (!ok)
		error = layouter.GetError();
	else if (layout.m_Pages == 0)
	{
		error = "the manual text is empty";
		ok = false;
	}
	return ok;
}

bool MakeManualPDF(const std::string& text, const std::string& title, std::string& pdf, std::string& error)
{
	SManualLayout layout;
	if (!LayoutManual(text, layout, error))
		return false;

	// Objects: 1 catalog, 2 page tree, 3 to 5 fonts, 6 information, then a page and its content for
	// each page.
	const int firstPage = 7;
	// Two pages give 10 objects: the pages are 7 and 9, their contents 8 and 10.
	const int objectCount = firstPage - 1 + 2 * layout.m_Pages;
	std::vector<size_t> offsets(static_cast<size_t>(objectCount) + 1, 0);
	pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
	const auto object = [&](int number, const std::string& body) {
		offsets[static_cast<size_t>(number)] = pdf.size();
		pdf += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
	};

	object(1, "<< /Type /Catalog /Pages 2 0 R >>");
	std::string kids;
	for (int page = 0; page < layout.m_Pages; ++page)
		kids += (page == 0 ? "" : " ") + std::to_string(firstPage + 2 * page) + " 0 R";
	object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(layout.m_Pages) + " >>");
	object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
	object(4, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>");
	object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>");
	object(6, "<< /Title " + PDFString(Printable(title)) + " /Producer (SkinArt) >>");

	size_t next = 0;
	for (int page = 1; page <= layout.m_Pages; ++page)
	{
		std::string content;
		for (; next < layout.m_Lines.size() && layout.m_Lines[next].m_Page == page; ++next)
		{
			const SManualLine& line = layout.m_Lines[next];
			content += "BT " + std::string(FontResource(line.m_Font)) + " " + Number(line.m_Size) + " Tf " +
			           Number(line.m_X) + " " + Number(line.m_Y) + " Td " + PDFString(line.m_Text) + " Tj ET\n";
		}
		const std::string footer = title + " - " + std::to_string(page);
		// The footer is 8-point regular text centred by its measured width, on a baseline 40
		// points above the bottom edge.
		content += "BT /F1 8 Tf " +
		           Number((kManualPageWidth - ManualTextWidth(kManualText, footer, 8.0f)) * 0.5f) + " 40 Td " +
		           PDFString(Printable(footer)) + " Tj ET\n";
		const int pageObject = firstPage + 2 * (page - 1);
		object(pageObject, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Number(kManualPageWidth) + " " +
		                       Number(kManualPageHeight) +
		                       "] /Resources << /Font << /F1 3 0 R /F2 4 0 R /F3 5 0 R >> >> /Contents " +
		                       std::to_string(pageObject + 1) + " 0 R >>");
		object(pageObject + 1, "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
		                           "endstream");
	}

	const size_t xref = pdf.size();
	pdf += "xref\n0 " + std::to_string(objectCount + 1) + "\n0000000000 65535 f \n";
	for (int number = 1; number <= objectCount; ++number)
	{
		char entry[32];
		// Each entry is the 20 bytes the format requires: a ten-digit byte offset, generation
		// 00000, "n", a space and a newline.
		std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offsets[static_cast<size_t>(number)]);
		pdf += entry;
	}
	pdf += "trailer\n<< /Size " + std::to_string(objectCount + 1) + " /Root 1 0 R /Info 6 0 R >>\nstartxref\n" +
	       std::to_string(xref) + "\n%%EOF\n";
	return true;
}

} // namespace SkinArt
} // namespace Tools
