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

// "text" with '"' and '\' escaped, control characters as \n, \r, \t or \xHH, and cut after
// kMaxQuotedBytes bytes of the original text with "..." before the closing quote.
std::string Quote(const std::string& text);

// Writes the text to the standard output and flushes it; a failure of the system (a full device, a
// closed pipe) when it cannot, also for an error met by an earlier write.
SHostStatus PrintToStandardOutput(const std::string& text);

} // namespace Host
} // namespace Tools
