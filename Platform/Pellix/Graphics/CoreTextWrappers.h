// The thin wrappers between font descriptions and the platform's text fonts. They keep no state.
#pragma once

#include "Pellix/Graphics/IFontDescription.h"
#include "StandIn/CoreText/CTHandles.h"

namespace Pellix
{
namespace Graphics
{

// A native font of the face at height × 0.75 points, bold for weight 700 and italic when asked (the
// plain font when the face has no such style); null when the face name is not UTF-8 or the platform
// has no such face. The caller owns the font.
CTFontHandle CreateCTFontFromDescription(const IFontDescription& description);
// Fills the description from the font: no underline or strike-out, quality 2, escapement 0, width 0,
// the family name, height = size × 4/3 truncated, italic and weight (700 or 400) from its traits.
void GetFontDescriptionFromCTFont(CTFontHandle font, IFontDescription& description);

} // namespace Graphics
} // namespace Pellix
