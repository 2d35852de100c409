#include "Tools/Host/HostText.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace Tools
{
namespace Host
{

namespace
{

// The length of the valid UTF-8 sequence that starts at text[at], 0 when there is none (a stray
// continuation byte, an overlong form, a surrogate, a code point past U+10FFFF, a cut sequence).
size_t ValidSequenceLength(const std::string& text, size_t at, size_t end)
{
	const unsigned char lead = static_cast<unsigned char>(text[at]);
	size_t length = 0;
	uint32_t code = 0;
	if (lead >= 0xC2 && lead <= 0xDF)
	{
		length = 2;
		code = lead & 0x1F;
	}
	else if (lead >= 0xE0 && lead <= 0xEF)
	{
		length = 3;
		code = lead & 0x0F;
	}
	else if (lead >= 0xF0 && lead <= 0xF4)
	{
		length = 4;
		code = lead & 0x07;
	}
	else
		return 0;
	if (at + length > end)
		return 0;
	for (size_t i = 1; i < length; ++i)
	{
		const unsigned char next = static_cast<unsigned char>(text[at + i]);
		if ((next & 0xC0) != 0x80)
			return 0;
		code = (code << 6) | (next & 0x3F);
	}
	if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
	    (length == 4 && (code < 0x10000 || code > 0x10FFFF)))
		return 0;
	return length;
}

// The code point of a valid UTF-8 sequence.
uint32_t CodePoint(const std::string& text, size_t at, size_t length)
{
	const unsigned char lead = static_cast<unsigned char>(text[at]);
	uint32_t code = length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
	for (size_t i = 1; i < length; ++i)
		code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
	return code;
}

// Characters that show as nothing, as a blank or not at all, or that reorder or hide the text around
// them: C1 controls, spaces other than U+0020, joiners, direction marks and isolates, fillers,
// variation selectors, the byte order mark and tags. A name that holds one looks like another.
bool IsInvisible(uint32_t code)
{
	struct SRange
	{
		uint32_t m_First, m_Last;
	};
	static const SRange kRanges[] = {
	    {0x0080, 0x00A0},   {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x061C, 0x061C},   {0x115F, 0x1160},
	    {0x17B4, 0x17B5},   {0x180B, 0x180F},   {0x2000, 0x200F},   {0x2028, 0x202F},   {0x205F, 0x206F},
	    {0x2800, 0x2800},   {0x3000, 0x3000},   {0x3164, 0x3164},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},
	    {0xFFA0, 0xFFA0},   {0xFFF9, 0xFFFB},   {0x1D173, 0x1D17A}, {0xE0000, 0xE007F}, {0xE0100, 0xE01EF}};
	for (const SRange& range : kRanges)
	{
		if (code >= range.m_First && code <= range.m_Last)
			return true;
	}
	return false;
}

void AppendHexByte(std::string& out, unsigned char c)
{
	char escaped[8];
	std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
	out += escaped;
}

// Control characters as \n, \r, \t or \xHH, bytes that are no valid UTF-8 as \xHH, invisible
// characters as \uHHHH (\UHHHHHHHH past U+FFFF); with `quoted`, '"' and '\' escaped too.
std::string Escape(const std::string& text, size_t length, bool quoted)
{
	std::string out;
	for (size_t i = 0; i < length; ++i)
	{
		const unsigned char c = static_cast<unsigned char>(text[i]);
		if (c >= 0x80)
		{
			const size_t sequence = ValidSequenceLength(text, i, length);
			if (sequence == 0)
				AppendHexByte(out, c);
			else if (IsInvisible(CodePoint(text, i, sequence)))
			{
				const uint32_t code = CodePoint(text, i, sequence);
				char escaped[16];
				std::snprintf(escaped, sizeof escaped, code > 0xFFFF ? "\\U%08X" : "\\u%04X", code);
				out += escaped;
				i += sequence - 1;
			}
			else
			{
				out.append(text, i, sequence);
				i += sequence - 1;
			}
			continue;
		}
		switch (c)
		{
		case '"':
			out += quoted ? "\\\"" : "\"";
			break;
		case '\\':
			out += quoted ? "\\\\" : "\\";
			break;
		case '\n':
			out += "\\n";
			break;
		case '\r':
			out += "\\r";
			break;
		case '\t':
			out += "\\t";
			break;
		default:
			if (c < 0x20 || c == 0x7F)
				AppendHexByte(out, c);
			else
				out += static_cast<char>(c);
		}
	}
	return out;
}

} // namespace

std::string Quote(const std::string& text)
{
	size_t length = text.size();
	const bool cut = length > kMaxQuotedBytes;
	if (cut)
	{
		length = kMaxQuotedBytes;
		// Never end inside a UTF-8 sequence.
		while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
			--length;
	}
	return "\"" + Escape(text, length, true) + (cut ? "...\"" : "\"");
}

std::string EscapeLine(const std::string& text)
{
	return Escape(text, text.size(), false);
}

bool IsOneCharacter(const std::string& text)
{
	if (text.size() == 1)
		return std::isgraph(static_cast<unsigned char>(text[0])) != 0;
	if (text.empty() || ValidSequenceLength(text, 0, text.size()) != text.size())
		return false;
	// U+0080 to U+009F are control characters.
	return !(static_cast<unsigned char>(text[0]) == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0);
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b)
{
	if (a.size() != b.size())
		return false;
	for (size_t i = 0; i < a.size(); ++i)
	{
		if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
			return false;
	}
	return true;
}

SHostStatus PrintToStandardOutput(const std::string& text)
{
	errno = 0;
	std::fputs(text.c_str(), stdout);
	if (std::fflush(stdout) != 0 || std::ferror(stdout))
	{
		const int error = errno;
		return SHostStatus::Failure(std::string("cannot write the standard output") +
		                            (error != 0 ? std::string(": ") + std::strerror(error) : std::string()));
	}
	return SHostStatus::Ok();
}

} // namespace Host
} // namespace Tools
