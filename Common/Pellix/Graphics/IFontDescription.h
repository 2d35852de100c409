// A font described independently of the platform: face name, height in pixels, weight, italic,
// underline, strike-out, rendering quality and escapement (rotation in degrees). Skins set it through
// their text attributes; fonts turn it into a native font.
#pragma once

namespace Pellix
{
namespace Graphics
{

class IFontDescription
{
public:
	// UTF-8; null counts as "".
	virtual void SetFaceName(const char* name) = 0;
	// "" for an empty name.
	virtual const char* GetFaceName() const = 0;
	// Character width; not used by the native font.
	virtual void SetWidth(int width) = 0;
	virtual int GetWidth() const = 0;
	// Character height in pixels; the native font's size is height × 0.75 points.
	virtual void SetHeight(int height) = 0;
	virtual int GetHeight() const = 0;
	// 0 default, 1 anti-aliased, 2 clear-type, 3 no anti-aliasing.
	virtual void SetQuality(int quality) = 0;
	virtual int GetQuality() const = 0;
	// 400 normal, 700 bold; only exactly 700 makes the native font bold.
	virtual void SetWeight(int weight) = 0;
	virtual int GetWeight() const = 0;
	virtual void SetItalic(bool italic) = 0;
	virtual bool IsItalic() const = 0;
	virtual void SetUnderline(bool underline) = 0;
	virtual bool IsUnderline() const = 0;
	// Stored and compared; no surface draws it.
	virtual void SetStrikeOut(bool strikeOut) = 0;
	virtual bool IsStrikeOut() const = 0;
	// Degrees; a value that is not a number is ignored.
	virtual void SetEscapement(float escapement) = 0;
	virtual float GetEscapement() const = 0;
	virtual ~IFontDescription() = default;
};

} // namespace Graphics
} // namespace Pellix
