// Where the user's preferences live: the folder below which the plug-in keeps the files it writes on
// its own.
#pragma once

namespace Pellix
{
namespace System
{

// Sets path to a new[] text that the caller frees with delete[]: $XDG_CONFIG_HOME, else
// $HOME/.config; null when neither names an absolute folder. Nothing is created on disk.
void GetUserPreferencesFolder(char*& path);

} // namespace System
} // namespace Pellix
