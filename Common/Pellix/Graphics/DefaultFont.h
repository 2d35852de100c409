// The default font of the system, a shared font built on the platform's user-interface font, and the
// font files of skins, made available to the whole process while they are used.
#pragma once

#include "Pellix/Graphics/IFont.h"

namespace Pellix
{
namespace Graphics
{

// The platform's user-interface font, made on first use and kept until exit; each call adds a
// reference that the caller releases.
CTFontHandle GetSystemUIFont();
// A shared font with the user-interface font's description, made on first use and kept until exit,
// together with its native font.
IFont& GetDefaultFont();
const IFontDescription& GetDefaultFontDescription();
// One use of the font file, counted per path for the whole process: its faces are found by their
// family names until the last use is released. False, with no use taken, for a file with no font.
bool LoadFontFile(const char* path);
// Releases one use taken by LoadFontFile; a path without uses is ignored.
void UnloadFontFile(const char* path);

} // namespace Graphics
} // namespace Pellix
