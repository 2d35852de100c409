#include "Tools/Host/HostText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Tools
{
namespace Host
{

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
	std::string quoted = "\"";
	for (size_t i = 0; i < length; ++i)
	{
		const unsigned char c = static_cast<unsigned char>(text[i]);
		switch (c)
		{
		case '"':
			quoted += "\\\"";
			break;
		case '\\':
			quoted += "\\\\";
			break;
		case '\n':
			quoted += "\\n";
			break;
		case '\r':
			quoted += "\\r";
			break;
		case '\t':
			quoted += "\\t";
			break;
		default:
			if (c < 0x20 || c == 0x7F)
			{
				char escaped[8];
				std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
				quoted += escaped;
			}
			else
				quoted += static_cast<char>(c);
		}
	}
	if (cut)
		quoted += "...";
	quoted += '"';
	return quoted;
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
