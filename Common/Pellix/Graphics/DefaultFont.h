// The default font of the system, a shared font built on the platform's user-interface font, and the
// font files of skins, which this platform does not load.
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
// Always false here: the skin reports the font as not loaded.
bool LoadFontFile(const char* path);
void UnloadFontFile(const char* path);

} // namespace Graphics
} // namespace Pellix
