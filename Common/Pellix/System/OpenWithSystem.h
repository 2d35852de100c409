// Has the desktop open a web address or a document with the user's default application.
#pragma once

namespace Pellix
{
namespace System
{

// Starts the desktop's opener with the text as its single argument (never through a shell); true
// when the opener started. It is not waited for (it may run the browser until the browser closes):
// a thread of its own reaps it. A null or empty text, or one that the opener would take for an
// option (a leading '-'), opens nothing and gives false.
bool OpenWithSystem(const char* text);

// What OpenWithSystem runs instead of the opener while set: tests record the call here, so that
// nothing is ever launched. Returns the previous handler; null restores the opener.
typedef bool (*TOpenWithSystemHandler)(const char* text);
TOpenWithSystemHandler SetOpenWithSystemHandler(TOpenWithSystemHandler handler);

} // namespace System
} // namespace Pellix
