// The user manual: a plain text laid out on A4 pages in the standard PDF fonts (Helvetica for the
// text, Helvetica-Bold for headings, Courier for tables) and written as a small PDF file.
//
// The text's form, line by line: "# " starts a heading; a line that starts with two spaces is kept
// as it is, in Courier (tables, command lines); "- " starts a bullet; other lines join into one
// paragraph until a blank line. Characters outside printable ASCII are shown as "?".
#pragma once

#include <string>
#include <vector>

namespace Tools
{
namespace SkinArt
{

enum EManualFont
{
	kManualText,
	kManualHeading,
	kManualFixed
};

struct SManualLine
{
	int m_Page;
	EManualFont m_Font;
	float m_Size;
	// Baseline start in PDF points from the page's lower left corner.
	float m_X;
	float m_Y;
	std::string m_Text;
};

struct SManualLayout
{
	std::vector<SManualLine> m_Lines;
	int m_Pages = 0;
};

constexpr float kManualPageWidth = 595.0f;
constexpr float kManualPageHeight = 842.0f;
constexpr float kManualMargin = 64.0f;
// Bounds on what one manual may cost.
constexpr size_t kMaxManualBytes = 256 * 1024;
constexpr int kMaxManualPages = 200;

// The width in points of a text in a font at a size (the fonts' standard metrics).
float ManualTextWidth(EManualFont font, const std::string& text, float size);

// Lays the text out; false with a message when it is over the bounds.
bool LayoutManual(const std::string& text, SManualLayout& layout, std::string& error);

// The whole PDF file; 'title' goes to the document information. False with a message on failure.
bool MakeManualPDF(const std::string& text, const std::string& title, std::string& pdf, std::string& error);

} // namespace SkinArt
} // namespace Tools
