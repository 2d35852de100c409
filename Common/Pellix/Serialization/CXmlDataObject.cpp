#include "Pellix/Serialization/CXmlDataObject.h"

#include "Pellix/System/CPendingFile.h"
#include "Pellix/System/ReadRegularFile.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <type_traits>
#include <vector>

#include <tinyxml.h>

namespace Pellix
{
namespace Serialization
{

namespace
{

// TinyXML reads and later our own readers walk nested elements recursively: a hostile document
// must not be able to exhaust the stack.
const int kMaxNestingDepth = 256;
// Every node costs TinyXML an object of its own, about a hundred times the bytes of the smallest
// markup that makes one ("<a/>", " b=''"). A factory presets file at its largest count holds about a
// quarter of this; a plug-in state about three hundred.
const std::size_t kMaxNodes = 1 << 19;
// TinyXML looks every attribute up among the element's earlier ones: time grows with the square of
// an element's attributes. The documents of this store hold none, or a few in mode 2.
const int kMaxAttributesPerElement = 64;

const char* const kNameAttribute = "name";

// Reads a text in place, without copying it into a string first.
class CMemoryStreamBuffer : public std::streambuf
{
public:
	CMemoryStreamBuffer(const char* text, std::size_t length)
	{
		char* begin = const_cast<char*>(text);
		setg(begin, begin, begin + length);
	}
};

// The first of the two steps of TinyXML's stream reading (operator>>): it collects the markup of the
// declaration and the first element. The second step, the parse, is left to the caller: operator>>
// also parses markup cut short, where the parser, led by the length that a UTF-8 lead byte announces,
// may step over the end of the text and read past it.
class CMarkupReader : public TiXmlDocument
{
public:
	// False when the text ran out first.
	bool Read(std::istream& input, std::string& markup)
	{
		markup.reserve(8 * 1000);
		StreamIn(&input, &markup);
		return input.good();
	}
};

const char* SkipOver(const char* position, const char* end, const char* terminator)
{
	const std::size_t terminatorLength = std::strlen(terminator);
	for (; position < end; ++position)
	{
		if (static_cast<std::size_t>(end - position) >= terminatorLength &&
		    std::memcmp(position, terminator, terminatorLength) == 0)
			return position + terminatorLength;
	}
	return end;
}

bool IsBlank(char c);

// A light scan of the markup that tells whether the document stays within the limits of depth and
// of nodes. It follows what TinyXML skips (comments, CDATA, declarations, quoted attribute values)
// and counts what TinyXML makes an object of: elements, attributes, texts, comments, CDATA sections
// and declarations.
bool IsShapeWithinLimits(const char* text, std::size_t length)
{
	const char* position = text;
	const char* const end = text + length;
	int depth = 0;
	std::size_t nodes = 0;
	bool inText = false;
	while (position < end)
	{
		if (*position != '<')
		{
			if (!inText && !IsBlank(*position))
			{
				inText = true;
				if (++nodes > kMaxNodes)
					return false;
			}
			++position;
			continue;
		}
		inText = false;
		const std::size_t left = static_cast<std::size_t>(end - position);
		if (left >= 2 && position[1] == '/')
		{
			if (depth > 0)
				--depth;
			position = SkipOver(position + 2, end, ">");
			continue;
		}
		if (++nodes > kMaxNodes)
			return false;
		if (left >= 4 && std::memcmp(position, "<!--", 4) == 0)
			position = SkipOver(position + 4, end, "-->");
		else if (left >= 9 && std::memcmp(position, "<![CDATA[", 9) == 0)
			position = SkipOver(position + 9, end, "]]>");
		else if (left >= 2 && (position[1] == '?' || position[1] == '!'))
			position = SkipOver(position + 2, end, ">");
		else
		{
			char quote = 0;
			char previous = 0;
			int attributes = 0;
			++position;
			while (position < end && (quote || *position != '>'))
			{
				if (quote)
				{
					if (*position == quote)
						quote = 0;
				}
				else if (*position == '"' || *position == '\'')
					quote = *position;
				// Every attribute has its '=' outside quotes.
				else if (*position == '=' && (++nodes > kMaxNodes || ++attributes > kMaxAttributesPerElement))
					return false;
				previous = *position;
				++position;
			}
			if (previous != '/' && ++depth > kMaxNestingDepth)
				return false;
			if (position < end)
				++position;
		}
	}
	return true;
}

bool IsBlank(char c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// TinyXML's stream reading asserts, ending the process, when a tag that its reader takes for an end
// tag ("<", then any "<" and white space, then "/") runs into "<![CDATA[" before its ">". No
// well-formed document has one. Bytes from 0x80 on count as white space too, so that no locale's
// white space can hide one.
bool HasCDataInEndTag(const char* text, std::size_t length)
{
	static const char kCData[] = "<![CDATA[";
	const std::size_t cdataLength = sizeof(kCData) - 1;
	const char* position = text;
	const char* const end = text + length;
	while (position < end)
	{
		if (*position != '<')
		{
			++position;
			continue;
		}
		const char* next = position + 1;
		while (next < end && (*next == '<' || IsBlank(*next) || static_cast<unsigned char>(*next) >= 0x80))
			++next;
		if (next == end || *next != '/')
		{
			position = next;
			continue;
		}
		const void* found = std::memchr(next, '>', static_cast<std::size_t>(end - next));
		const char* const close = found ? static_cast<const char*>(found) : end;
		for (const char* c = next; static_cast<std::size_t>(close - c) >= cdataLength; ++c)
		{
			if (std::memcmp(c, kCData, cdataLength) == 0)
				return true;
		}
		position = close;
	}
	return false;
}

// Parses the longest number at the start of the text (after white space and an optional "+"), in
// the "C" rules whatever the thread's locale. False when nothing parses or the value is out of range;
// "nan", "inf" and "infinity" are words, not numbers, as for a "C" input stream.
template <class T> bool ParseNumber(const char* text, T& value)
{
	while (IsBlank(*text))
		++text;
	if (*text == '+' && text[1] != '-')
		++text;
	const char* const end = text + std::strlen(text);
	T parsed{};
	const std::from_chars_result result = std::from_chars(text, end, parsed);
	if (result.ec != std::errc())
		return false;
	if constexpr (std::is_floating_point<T>::value)
	{
		if (!std::isfinite(parsed))
			return false;
	}
	value = parsed;
	return true;
}

bool ParseBool(const char* text, bool& value)
{
	int number = 0;
	if (!ParseNumber(text, number) || (number != 0 && number != 1))
		return false;
	value = number == 1;
	return true;
}

// Number texts: room for 20 significant digits, sign, point, exponent and the NUL.
struct CNumberText
{
	char text[48];
};

CNumberText FormatInt(int value)
{
	CNumberText result;
	*std::to_chars(result.text, result.text + sizeof(result.text) - 1, value).ptr = '\0';
	return result;
}

// %.Ng of the value: exponent form only below 1e-4 or from 1eN on, trailing zeros removed.
CNumberText FormatGeneral(double value, int significantDigits)
{
	CNumberText result;
	*std::to_chars(result.text, result.text + sizeof(result.text) - 1, value, std::chars_format::general,
	               significantDigits)
	     .ptr = '\0';
	return result;
}

// The length of the well-formed UTF-8 sequence at the text (no overlong form, no surrogate, nothing
// above U+10FFFF), or 0 when there is none.
int Utf8SequenceLength(const unsigned char* text)
{
	const unsigned char lead = text[0];
	if (lead < 0x80)
		return 1;
	int length = 0;
	unsigned char low = 0x80;
	unsigned char high = 0xBF;
	if (lead >= 0xC2 && lead <= 0xDF)
		length = 2;
	else if (lead >= 0xE0 && lead <= 0xEF)
	{
		length = 3;
		if (lead == 0xE0)
			low = 0xA0;
		else if (lead == 0xED)
			high = 0x9F;
	}
	else if (lead >= 0xF0 && lead <= 0xF4)
	{
		length = 4;
		if (lead == 0xF0)
			low = 0x90;
		else if (lead == 0xF4)
			high = 0x8F;
	}
	else
		return 0;
	if (text[1] < low || text[1] > high)
		return 0;
	for (int k = 2; k < length; ++k)
	{
		if (text[k] < 0x80 || text[k] > 0xBF)
			return 0;
	}
	return length;
}

// Documents declare UTF-8, and TinyXML reads them by the lengths that lead bytes announce: a text of
// another encoding written as it is would swallow the markup after it when read back. A byte that
// starts no well-formed sequence is taken as Latin-1, the reading of documents without a declaration.
const char* AsUtf8(const char* text, std::string& converted)
{
	const unsigned char* position = reinterpret_cast<const unsigned char*>(text);
	int length = 0;
	while (*position != 0 && (length = Utf8SequenceLength(position)) > 0)
		position += length;
	if (*position == 0)
		return text;
	converted.assign(text, reinterpret_cast<const char*>(position));
	while (*position != 0)
	{
		length = Utf8SequenceLength(position);
		if (length > 0)
		{
			converted.append(reinterpret_cast<const char*>(position), static_cast<std::size_t>(length));
			position += length;
		}
		else
		{
			converted += static_cast<char>(0xC0 | (*position >> 6));
			converted += static_cast<char>(0x80 | (*position & 0x3F));
			++position;
		}
	}
	return converted.c_str();
}

char* DuplicateText(const char* text)
{
	const std::size_t length = std::strlen(text);
	char* copy = new char[length + 1];
	std::memcpy(copy, text, length + 1);
	return copy;
}

const char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string EncodeBase64(const unsigned char* data, int size)
{
	std::string text;
	text.reserve(static_cast<std::size_t>((size + 2) / 3) * 4);
	int i = 0;
	for (; i + 3 <= size; i += 3)
	{
		const unsigned group = (unsigned(data[i]) << 16) | (unsigned(data[i + 1]) << 8) | data[i + 2];
		text += kBase64Alphabet[(group >> 18) & 63];
		text += kBase64Alphabet[(group >> 12) & 63];
		text += kBase64Alphabet[(group >> 6) & 63];
		text += kBase64Alphabet[group & 63];
	}
	if (i < size)
	{
		const bool two = i + 1 < size;
		const unsigned group = (unsigned(data[i]) << 16) | (two ? unsigned(data[i + 1]) << 8 : 0u);
		text += kBase64Alphabet[(group >> 18) & 63];
		text += kBase64Alphabet[(group >> 12) & 63];
		text += two ? kBase64Alphabet[(group >> 6) & 63] : '=';
		text += '=';
	}
	return text;
}

int Base64Value(char c)
{
	if (c >= 'A' && c <= 'Z')
		return c - 'A';
	if (c >= 'a' && c <= 'z')
		return c - 'a' + 26;
	if (c >= '0' && c <= '9')
		return c - '0' + 52;
	if (c == '+')
		return 62;
	if (c == '/')
		return 63;
	return -1;
}

// Strict decoding: the length must be a multiple of 4, every character must belong to the alphabet,
// and padding may only end the last group ("x=" never, "==" or "=" only at the end).
bool DecodeBase64(const char* text, std::unique_ptr<unsigned char[]>& data, int& size)
{
	size = 0;
	const std::size_t length = std::strlen(text);
	if (length % 4 != 0 || length / 4 > static_cast<std::size_t>(INT_MAX / 3))
		return false;
	if (length == 0)
		return true;
	int padding = 0;
	if (text[length - 1] == '=')
		padding = text[length - 2] == '=' ? 2 : 1;
	const int decodedSize = static_cast<int>(length / 4 * 3) - padding;
	std::unique_ptr<unsigned char[]> decoded(new unsigned char[decodedSize > 0 ? decodedSize : 1]);
	int written = 0;
	for (std::size_t group = 0; group < length; group += 4)
	{
		const bool last = group + 4 == length;
		const int usedCharacters = last ? 4 - padding : 4;
		unsigned bits = 0;
		for (int k = 0; k < 4; ++k)
		{
			int value = 0;
			if (k < usedCharacters)
			{
				value = Base64Value(text[group + k]);
				if (value < 0)
					return false;
			}
			bits = (bits << 6) | static_cast<unsigned>(value);
		}
		decoded[written++] = static_cast<unsigned char>(bits >> 16);
		if (usedCharacters > 2)
			decoded[written++] = static_cast<unsigned char>(bits >> 8);
		if (usedCharacters > 3)
			decoded[written++] = static_cast<unsigned char>(bits);
	}
	data = std::move(decoded);
	size = written;
	return true;
}

} // namespace

CXmlBaseDataObject::CXmlBaseDataObject(TiXmlElement* element, int writeMode)
    : m_Element(element), m_WriteMode(writeMode == 1 || writeMode == 2 ? writeMode : 0)
{
}

TiXmlElement* CXmlBaseDataObject::FindChild(const char* name) const
{
	for (TiXmlElement* child = m_Element->FirstChildElement(); child; child = child->NextSiblingElement())
	{
		if (m_WriteMode == 1)
		{
			const char* childName = child->Attribute(kNameAttribute);
			if (childName && std::strcmp(childName, name) == 0)
				return child;
		}
		else if (std::strcmp(child->Value(), name) == 0)
			return child;
	}
	return nullptr;
}

const char* CXmlBaseDataObject::FindText(const char* name) const
{
	if (!m_Element || !name)
		return nullptr;
	if (m_WriteMode == 2)
		return m_Element->Attribute(name);
	const TiXmlElement* child = FindChild(name);
	return child ? child->GetText() : nullptr;
}

bool CXmlBaseDataObject::ReadBool(const char* name, bool& value) const
{
	const char* text = FindText(name);
	if (!text)
		return false;
	ParseBool(text, value);
	return true;
}

bool CXmlBaseDataObject::ReadInt(const char* name, int& value) const
{
	const char* text = FindText(name);
	if (!text)
		return false;
	ParseNumber(text, value);
	return true;
}

bool CXmlBaseDataObject::ReadFloat(const char* name, float& value) const
{
	const char* text = FindText(name);
	if (!text)
		return false;
	ParseNumber(text, value);
	return true;
}

bool CXmlBaseDataObject::ReadDouble(const char* name, double& value) const
{
	const char* text = FindText(name);
	if (!text)
		return false;
	ParseNumber(text, value);
	return true;
}

bool CXmlBaseDataObject::ReadString(const char* name, char*& value) const
{
	if (!HasValue(name))
		return false;
	const char* text = FindText(name);
	value = DuplicateText(text ? text : "");
	return true;
}

bool CXmlBaseDataObject::ReadData(const char* name, unsigned char*& data, int& size) const
{
	if (!HasValue(name))
		return false;
	const char* text = FindText(name);
	std::unique_ptr<unsigned char[]> decoded;
	int decodedSize = 0;
	// An empty value (written from zero bytes, printed as an empty element) is zero bytes.
	if (text && !DecodeBase64(text, decoded, decodedSize))
		return false;
	if (decodedSize == 0)
		decoded.reset();
	data = decoded.release();
	size = decodedSize;
	return true;
}

bool CXmlBaseDataObject::ReadObject(const char* name, IDeSerialize& object) const
{
	if (!m_Element || !name)
		return false;
	TiXmlElement* child = FindChild(name);
	if (!child)
		return false;
	const CXmlBaseDataObject nested(child, m_WriteMode);
	return object.DeSerialize(nested);
}

bool CXmlBaseDataObject::HasValue(const char* name) const
{
	if (!m_Element || !name)
		return false;
	if (m_WriteMode == 2 && m_Element->Attribute(name))
		return true;
	return FindChild(name) != nullptr;
}

void CXmlBaseDataObject::AppendTextElement(const char* tag, const char* name, const char* text)
{
	TiXmlElement* child = new TiXmlElement(tag);
	m_Element->LinkEndChild(child);
	if (name)
		child->SetAttribute(kNameAttribute, name);
	child->LinkEndChild(new TiXmlText(text));
}

bool CXmlBaseDataObject::WriteNumberText(const char* name, const char* typedTag, const char* text)
{
	if (!m_Element || !name)
		return false;
	if (m_WriteMode != 1)
		return WriteString(name, text);
	RemoveValue(name);
	AppendTextElement(typedTag, name, text);
	return true;
}

bool CXmlBaseDataObject::WriteBool(const char* name, const bool& value)
{
	return WriteNumberText(name, "BOOL", value ? "1" : "0");
}

bool CXmlBaseDataObject::WriteInt(const char* name, const int& value)
{
	return WriteNumberText(name, "INTEGER", FormatInt(value).text);
}

bool CXmlBaseDataObject::WriteFloat(const char* name, const float& value)
{
	return WriteNumberText(name, "FLOAT", FormatGeneral(static_cast<double>(value), 11).text);
}

bool CXmlBaseDataObject::WriteDouble(const char* name, const double& value)
{
	return WriteNumberText(name, "DOUBLE", FormatGeneral(value, 20).text);
}

bool CXmlBaseDataObject::WriteString(const char* name, const char* value)
{
	if (!m_Element || !name)
		return false;
	if (!value)
		value = "";
	std::string converted;
	value = AsUtf8(value, converted);
	RemoveValue(name);
	if (m_WriteMode == 2)
		m_Element->SetAttribute(name, value);
	else if (m_WriteMode == 1)
		AppendTextElement("STRING", name, value);
	else
		AppendTextElement(name, nullptr, value);
	return true;
}

bool CXmlBaseDataObject::WriteData(const char* name, const unsigned char* data, int size)
{
	if (!m_Element || !name || size < 0 || (size > 0 && !data))
		return false;
	const std::string text = EncodeBase64(data, size);
	if (m_WriteMode != 1)
		return WriteString(name, text.c_str());
	RemoveValue(name);
	AppendTextElement("DATA", name, text.c_str());
	return true;
}

bool CXmlBaseDataObject::WriteObject(const char* name, const ISerialize& object)
{
	if (!m_Element || !name)
		return false;
	RemoveValue(name);
	TiXmlElement* child = new TiXmlElement(m_WriteMode == 1 ? "OBJECT" : name);
	m_Element->LinkEndChild(child);
	if (m_WriteMode == 1)
		child->SetAttribute(kNameAttribute, name);
	CXmlBaseDataObject nested(child, m_WriteMode);
	return object.Serialize(nested);
}

bool CXmlBaseDataObject::RemoveValue(const char* name)
{
	if (!m_Element || !name)
		return false;
	if (m_WriteMode == 2)
		m_Element->RemoveAttribute(name);
	if (TiXmlElement* child = FindChild(name))
		m_Element->RemoveChild(child);
	return true;
}

void CXmlBaseDataObject::Clear()
{
	if (!m_Element)
		return;
	m_Element->Clear();
	if (m_WriteMode == 2)
	{
		while (const TiXmlAttribute* attribute = m_Element->FirstAttribute())
		{
			// The name lives in the attribute being removed: copy it first.
			const std::string attributeName = attribute->Name();
			m_Element->RemoveAttribute(attributeName.c_str());
		}
	}
}

bool CXmlBaseDataObject::CopyValuesFrom(const CXmlBaseDataObject& source)
{
	if (!m_Element || !source.m_Element || source.m_Element == m_Element)
		return false;
	m_Element->Clear();
	while (const TiXmlAttribute* attribute = m_Element->FirstAttribute())
	{
		const std::string attributeName = attribute->Name();
		m_Element->RemoveAttribute(attributeName.c_str());
	}
	for (const TiXmlAttribute* attribute = source.m_Element->FirstAttribute(); attribute;
	     attribute = attribute->Next())
		m_Element->SetAttribute(attribute->Name(), attribute->Value());
	for (const TiXmlNode* child = source.m_Element->FirstChild(); child; child = child->NextSibling())
	{
		if (!m_Element->InsertEndChild(*child))
			return false;
	}
	return true;
}

CXmlDocHolder::CXmlDocHolder(const char* rootName) : m_Document(new TiXmlDocument())
{
	m_Document->LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
	m_Document->LinkEndChild(new TiXmlElement(rootName ? rootName : ""));
}

CXmlDocHolder::~CXmlDocHolder() = default;

TiXmlElement* CXmlDocHolder::GetRootElement() const
{
	return m_Document->FirstChildElement();
}

CXmlDataObject::CXmlDataObject(const char* rootName, int writeMode)
    : CXmlDocHolder(rootName), CXmlBaseDataObject(GetRootElement(), writeMode)
{
}

bool CXmlDataObject::LoadFromText(const char* text, std::size_t length)
{
	m_Document->Clear();
	m_Document->ClearError();
	m_Element = nullptr;
	if (!text)
		return false;
	if (length == 0)
		length = std::strlen(text);
	// TinyXML's stream reading stops on a NUL inside an element's text without taking it and then
	// waits for it forever. XML has no NUL character, and a saved state's terminating NUL follows its
	// root, so a NUL ends the text.
	if (const void* nul = std::memchr(text, '\0', length))
		length = static_cast<std::size_t>(static_cast<const char*>(nul) - text);
	if (!IsShapeWithinLimits(text, length) || HasCDataInEndTag(text, length))
		return false;
	CMemoryStreamBuffer buffer(text, length);
	std::istream input(&buffer);
	std::string markup;
	// TinyXML stops reading right after the root's end tag: running into the end of the text first
	// means the root element was cut short.
	if (!CMarkupReader().Read(input, markup))
		return false;
	m_Document->Parse(markup.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
	m_Element = m_Document->FirstChildElement();
	return m_Element != nullptr;
}

const char* CXmlBaseDataObject::GetElementName() const
{
	return m_Element != nullptr ? m_Element->Value() : nullptr;
}

bool CXmlDataObject::LoadFromFile(const char* path)
{
	m_Document->Clear();
	m_Document->ClearError();
	m_Element = nullptr;
	std::vector<char> contents;
	if (!path || System::ReadRegularFile(path, kMaxDocumentBytes, contents) != System::kFileReadOK ||
	    contents.empty())
		return false;
	// Line ends as TinyXML's own file loading leaves them: CR LF and a lone CR become LF.
	std::size_t kept = 0;
	for (std::size_t i = 0; i < contents.size(); ++i)
	{
		if (contents[i] == '\r')
		{
			contents[kept++] = '\n';
			if (i + 1 < contents.size() && contents[i + 1] == '\n')
				++i;
		}
		else
			contents[kept++] = contents[i];
	}
	return LoadFromText(contents.data(), kept);
}

bool CXmlDataObject::SaveToText(char*& text) const
{
	std::ostringstream output;
	output << *m_Document;
	if (!output)
		return false;
	const std::string printed = output.str();
	char* copy = new char[printed.size() + 1];
	std::memcpy(copy, printed.c_str(), printed.size() + 1);
	text = copy;
	return true;
}

bool CXmlDataObject::SaveToFile(const char* path) const
{
	if (!path)
		return false;
	// The whole text is made first, in TinyXML's own file layout, so that nothing touches the disk
	// unless it can be written in full.
	char* printed = nullptr;
	std::size_t size = 0;
	std::FILE* memory = open_memstream(&printed, &size);
	if (memory == nullptr)
		return false;
	bool ok = m_Document->SaveFile(memory);
	ok = std::fflush(memory) == 0 && ok;
	ok = std::fclose(memory) == 0 && ok;
	const std::unique_ptr<char, decltype(&std::free)> text(printed, &std::free);
	if (!ok || text == nullptr)
		return false;
	System::CPendingFile file;
	return file.Create(path) == System::kPendingFileOK &&
	       file.Write(text.get(), size) == System::kPendingFileOK && file.Commit() == System::kPendingFileOK;
}

} // namespace Serialization
} // namespace Pellix
