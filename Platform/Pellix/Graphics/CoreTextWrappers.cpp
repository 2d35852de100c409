/*
 * Converts between font descriptions and native fonts in both directions, holding no state between
 * calls. Creation looks the face up by name and, when italic, underline or weight 700 is asked
 * for, tries a styled copy. Reading back fills every field it touches, several with fixed values.
 */
#include "Platform/Pellix/Graphics/CoreTextWrappers.h"

#include "StandIn/CoreFoundation/CFString.h"
#include "StandIn/CoreText/CTFont.h"

#include <cmath>
#include <memory>

namespace Pellix
{
namespace Graphics
{

CTFontHandle CreateCTFontFromDescription(const IFontDescription& description)
{
	CFStringHandle name = CFStringCreateWithCString(description.GetFaceName());
	if (name == nullptr)
		return nullptr;
	// A height of 16 asks for 12 points.
	CTFontHandle font = CTFontCreateWithName(name, description.GetHeight() * 0.75, nullptr);
	const bool bold = description.GetWeight() == 700;
	if (font != nullptr && (description.IsItalic() || description.IsUnderline() || bold))
	{
		const uint32_t traits = (bold ? StandIn::CoreText::kCTFontBoldTrait : 0u) |
		                        (description.IsItalic() ? StandIn::CoreText::kCTFontItalicTrait : 0u);
		// The traits serve as both value and mask, so only bold and italic are set, and underline
		// alone asks for no trait. Without a copy the plain font is kept.
		if (CTFontHandle copy = CTFontCreateCopyWithSymbolicTraits(font, 0.0, nullptr, traits, traits))
		{
			CFRelease(font);
			font = copy;
		}
	}
	CFRelease(name);
	return font;
}

void GetFontDescriptionFromCTFont(CTFontHandle font, IFontDescription& description)
{
	description.SetUnderline(false);
	description.SetStrikeOut(false);
	description.SetQuality(2);
	description.SetEscapement(0.0f);
	description.SetWidth(0);
	description.SetFaceName("");
	if (CFStringHandle family = CTFontCopyFamilyName(font))
	{
		// The face name is kept only when the whole family name reads as ASCII.
		const long length = CFStringGetLength(family);
		std::unique_ptr<char[]> buffer(new char[static_cast<size_t>(length) + 1]);
		// A failed conversion counts as not ASCII, so the face name stays empty.
		bool ascii = CFStringGetCString(family, buffer.get(), length + 1);
		for (long i = 0; ascii && i < length; ++i)
			ascii = static_cast<unsigned char>(buffer[static_cast<size_t>(i)]) < 0x80;
		if (ascii)
			description.SetFaceName(buffer.get());
		CFRelease(family);
	}
	const double height = CTFontGetSize(font) * 1.3333333333333333;
	// The inverse of the 0.75 used on creation: 12 points give 16. Non-finite or out-of-int sizes
	// give 0.
	description.SetHeight(std::isfinite(height) && std::fabs(height) < 2147483647.0 ? static_cast<int>(height) : 0);
	const uint32_t traits = CTFontGetSymbolicTraits(font);
	description.SetItalic((traits & StandIn::CoreText::kCTFontItalicTrait) != 0);
	description.SetWeight((traits & StandIn::CoreText::kCTFontBoldTrait) != 0 ? 700 : 400);
}

} // namespace Graphics
} // namespace Pellix
