// A font: a description that also gives the matching native font, made lazily when it is first
// needed after a change. The native font stays owned by the font: it is valid until the description
// changes again or the font is destroyed.
#pragma once

#include "Pellix/Graphics/IFontDescription.h"
#include "StandIn/CoreText/CTHandles.h"

namespace Pellix
{
namespace Graphics
{

class IFont : public virtual IFontDescription
{
public:
	// A new font with the same description, owned by the caller.
	virtual IFont* Clone() const = 0;
	// Null when the platform has no font for the description.
	virtual CTFontHandle GetNativeFont() = 0;
	virtual CTFontHandle GetNativeFont() const = 0;
};

} // namespace Graphics
} // namespace Pellix
