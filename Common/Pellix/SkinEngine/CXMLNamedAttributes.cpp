/*
 * Converts the XML library's UTF-16 text to UTF-8 with one encoder that hands each byte to a
 * callback. TranscodeXMLText appends the bytes to a string in 256-byte chunks. CXMLText fills its
 * fixed buffer and falls back to a string when the text does not fit.
 */
#include "Pellix/SkinEngine/CXMLNamedAttributes.h"

namespace Pellix
{
namespace SkinEngine
{

namespace
{
// Feeds the UTF-8 bytes of the text to put, one at a time; stops when put returns false.
template <class P> bool EncodeUTF8(const XMLCh* text, P put)
{
	for (const XMLCh* p = text; *p; ++p)
	{
		uint32_t code = static_cast<uint32_t>(*p);
		// A high surrogate followed by a low one is one code point: D83D DE00 gives 0x10000 +
		// (0x3D << 10) + 0x200 = 0x1F600, four bytes. At the last unit, p[1] is the terminator,
		// which fails the test.
		if (code >= 0xD800 && code <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF)
		{
			code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<uint32_t>(p[1]) - 0xDC00);
			++p;
		}
		else if (code >= 0xD800 && code <= 0xDFFF)
			code = 0xFFFD;
		bool ok;
		if (code < 0x80)
			ok = put(code);
		else if (code < 0x800)
			ok = put(0xC0 | (code >> 6)) && put(0x80 | (code & 0x3F));
		else if (code < 0x10000)
			ok = put(0xE0 | (code >> 12)) && put(0x80 | ((code >> 6) & 0x3F)) && put(0x80 | (code & 0x3F));
		else
			ok = put(0xF0 | (code >> 18)) && put(0x80 | ((code >> 12) & 0x3F)) &&
			     put(0x80 | ((code >> 6) & 0x3F)) && put(0x80 | (code & 0x3F));
		if (!ok)
			return false;
	}
	return true;
}
} // namespace

void TranscodeXMLText(const XMLCh* text, Core::CCharString& out)
{
	out.Clear(false);
	if (!text)
		return;
	char buffer[256];
	int used = 0;
	EncodeUTF8(text,
	           [&](uint32_t byte)
	           {
		           if (used == static_cast<int>(sizeof(buffer)))
		           {
			           out.Append(buffer, used, false);
			           used = 0;
		           }
		           buffer[used++] = static_cast<char>(byte);
		           return true;
	           });
	if (used > 0)
		out.Append(buffer, used, false);
}

CXMLText::CXMLText(const XMLCh* text) : m_Text(m_Buffer)
{
	size_t used = 0;
	const bool fits = !text || EncodeUTF8(text,
	                                      [&](uint32_t byte)
	                                      {
		                                      // One byte is always kept for the terminator, so at
		                                      // most 127 bytes are taken. A longer text stops the
		                                      // encoder and is transcoded again, in full, into
		                                      // m_Long.
		                                      if (used + 1 >= sizeof(m_Buffer))
			                                      return false;
		                                      m_Buffer[used++] = static_cast<char>(byte);
		                                      return true;
	                                      });
	m_Buffer[fits ? used : 0] = '\0';
	if (!fits)
	{
		TranscodeXMLText(text, m_Long);
		m_Text = m_Long.GetString();
	}
}

void CXMLNamedAttributes::AddAttribute(const XMLCh* name, const XMLCh* value)
{
	const CXMLText nameText(name);
	const CXMLText valueText(value);
	SetValue(nameText.Get(), valueText.Get());
}

} // namespace SkinEngine
} // namespace Pellix
