#include "Pellix/SkinEngine/CXMLNamedAttributes.h"

namespace Pellix
{
namespace SkinEngine
{

void TranscodeXMLText(const XMLCh* text, Core::CCharString& out)
{
	out.Clear(false);
	if (!text)
		return;
	char buffer[256];
	int used = 0;
	auto put = [&](unsigned char c) {
		if (used == static_cast<int>(sizeof(buffer)))
		{
			out.Append(buffer, used, false);
			used = 0;
		}
		buffer[used++] = static_cast<char>(c);
	};
	for (const XMLCh* p = text; *p; ++p)
	{
		uint32_t code = static_cast<uint32_t>(*p);
		if (code >= 0xD800 && code <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF)
		{
			code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<uint32_t>(p[1]) - 0xDC00);
			++p;
		}
		else if (code >= 0xD800 && code <= 0xDFFF)
			code = 0xFFFD;
		if (code < 0x80)
			put(static_cast<unsigned char>(code));
		else if (code < 0x800)
		{
			put(static_cast<unsigned char>(0xC0 | (code >> 6)));
			put(static_cast<unsigned char>(0x80 | (code & 0x3F)));
		}
		else if (code < 0x10000)
		{
			put(static_cast<unsigned char>(0xE0 | (code >> 12)));
			put(static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F)));
			put(static_cast<unsigned char>(0x80 | (code & 0x3F)));
		}
		else
		{
			put(static_cast<unsigned char>(0xF0 | (code >> 18)));
			put(static_cast<unsigned char>(0x80 | ((code >> 12) & 0x3F)));
			put(static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F)));
			put(static_cast<unsigned char>(0x80 | (code & 0x3F)));
		}
	}
	if (used > 0)
		out.Append(buffer, used, false);
}

void CXMLNamedAttributes::AddAttribute(const XMLCh* name, const XMLCh* value)
{
	Core::CCharString nameText;
	Core::CCharString valueText;
	TranscodeXMLText(name, nameText);
	TranscodeXMLText(value, valueText);
	SetValue(nameText.GetString(), valueText.GetString());
}

} // namespace SkinEngine
} // namespace Pellix
