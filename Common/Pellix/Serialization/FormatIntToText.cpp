#include "Pellix/Serialization/FormatIntToText.h"

#include <charconv>

namespace Pellix
{
namespace Serialization
{

namespace
{

// 10 digits, a sign and the NUL fit any 32-bit int.
struct CDigits
{
	char text[16];
	bool ok;
};

CDigits FormatDigits(int value)
{
	CDigits digits;
	const std::to_chars_result result =
	    std::to_chars(digits.text, digits.text + sizeof(digits.text) - 1, value);
	digits.ok = result.ec == std::errc();
	*(digits.ok ? result.ptr : digits.text) = '\0';
	return digits;
}

} // namespace

void FormatIntToText(const int& value, Pellix::Core::CCharString& text, bool allowShrink)
{
	const CDigits digits = FormatDigits(value);
	if (digits.ok)
		text.Assign(digits.text, allowShrink);
}

void FormatItemName(const char* prefix, int index, Pellix::Core::CCharString& name)
{
	// Called once per item of a list: keep the buffer between calls.
	name.Assign(prefix, false);
	name.Append(FormatDigits(index).text, false);
}

} // namespace Serialization
} // namespace Pellix
