// How the stand-in host shows text that came from the user (paths, names, values) inside its one-line
// messages: quoted, control characters escaped and long texts cut, so that an error line stays one
// line and cannot be mistaken for another.
#pragma once

#include "Tools/Host/SHostStatus.h"

#include <string>

namespace Tools
{
namespace Host
{

// The most bytes of user text an error line echoes.
constexpr size_t kMaxQuotedBytes = 200;

// "text" with '"' and '\' escaped, control characters as \n, \r, \t or \xHH, bytes that are no valid
// UTF-8 as \xHH, characters that show as nothing or as a blank (a no-break space, a zero-width space,
// a direction mark, the byte order mark) as \uHHHH, and cut after kMaxQuotedBytes bytes of the
// original text with "..." before the closing quote.
std::string Quote(const std::string& text);
// A text shown whole on one line (a message of the plug-in): control characters and invalid bytes
// escaped as Quote escapes them, quotes kept.
std::string EscapeLine(const std::string& text);

// Whether the text is one printable character: a visible ASCII character or one valid UTF-8 sequence
// that is no control character ("a", "é", "€").
bool IsOneCharacter(const std::string& text);

// Whether two texts are equal when ASCII letters are compared without case ("on" and "On").
bool EqualsIgnoringCase(const std::string& a, const std::string& b);

// Writes the text to the standard output and flushes it; a failure of the system (a full device, a
// closed pipe) when it cannot, also for an error met by an earlier write.
SHostStatus PrintToStandardOutput(const std::string& text);

} // namespace Host
} // namespace Tools
