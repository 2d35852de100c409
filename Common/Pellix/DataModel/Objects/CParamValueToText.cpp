#include "Pellix/DataModel/Objects/CParamValueToText.h"

#include "Pellix/Core/StringFunctions.h"

#include <cmath>
#include <cstdio>
#include <locale.h>

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

namespace
{

const char* const kDefaultFormat = "%.2f";
// Numbers are printed into a fixed buffer; longer output is cut.
const int kNumberBufferSize = 512;
// Longest width or precision a format may give, in digits.
const int kMaxFormatDigits = 2;

bool IsDigit(char c)
{
	return c >= '0' && c <= '9';
}

// Reads up to kMaxFormatDigits digits; false when more follow.
bool SkipBoundedDigits(const char*& p)
{
	int count = 0;
	while (IsDigit(*p))
	{
		if (++count > kMaxFormatDigits)
			return false;
		++p;
	}
	return true;
}

const char* GetSIPrefix(int k)
{
	switch (k)
	{
	case -3:
		return "p";
	case -2:
		return "\xC2\xB5"; // the micro sign, in UTF-8 like every text of the system
	case -1:
		return "m";
	case 1:
		return "k";
	case 2:
		return "M";
	case 3:
		return "G";
	case 4:
		return "T";
	default:
		return nullptr;
	}
}

void PrintNumber(char (&buffer)[kNumberBufferSize], const char* format, double value)
{
	// The "C" locale on this thread only, and only for this call: the decimal point must not
	// follow the user's locale.
	const locale_t previous = uselocale(Core::GetCLocale());
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
	const int written = std::snprintf(buffer, sizeof(buffer), format, value);
#pragma GCC diagnostic pop
	uselocale(previous);
	if (written < 0)
		buffer[0] = '\0';
}

} // namespace

float RoundToSignificantDigits(float value, int digits)
{
	if (digits <= 0 || value == 0.0f || !std::isfinite(value))
		return value;
	const double magnitude = std::fabs(static_cast<double>(value));
	// trunc cuts toward zero, so values below 0.1 keep one digit fewer: kept as it always was.
	const double scale = std::pow(10.0, digits - std::trunc(std::log10(magnitude) + 1.0));
	const double rounded = std::floor(magnitude * scale + 0.5) / scale;
	return static_cast<float>(value < 0.0f ? -rounded : rounded);
}

bool CParamValueToText::IsValidFormat(const char* format)
{
	if (format == nullptr)
		return false;
	int conversions = 0;
	for (const char* p = format; *p != '\0'; ++p)
	{
		if (*p != '%')
			continue;
		++p;
		if (*p == '%')
			continue;
		while (*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0')
			++p;
		if (!SkipBoundedDigits(p))
			return false;
		if (*p == '.')
		{
			++p;
			if (!SkipBoundedDigits(p))
				return false;
		}
		switch (*p)
		{
		case 'f':
		case 'F':
		case 'e':
		case 'E':
		case 'g':
		case 'G':
		case 'a':
		case 'A':
			++conversions;
			break;
		default:
			return false; // '*', length modifiers, other conversions, or a '%' at the end
		}
	}
	return conversions == 1;
}

CParamValueToText::CParamValueToText(const char* format, bool useSIPrefix, const char* textTemplate)
    : m_Template(textTemplate), m_Format(IsValidFormat(format) ? format : kDefaultFormat),
      m_UseSIPrefix(useSIPrefix), m_SignificantDigits(-1)
{
}

CParamValueToText::CParamValueToText(const CParamValueToText& other)
    : m_Template(other.m_Template), m_Format(other.m_Format), m_UseSIPrefix(other.m_UseSIPrefix),
      m_SignificantDigits(other.m_SignificantDigits)
{
}

IParamValueToText* CParamValueToText::Clone() const
{
	return new CParamValueToText(*this);
}

void CParamValueToText::SetSignificantDigits(int digits)
{
	if (digits == m_SignificantDigits)
		return;
	m_SignificantDigits = digits;
	m_ChangedEvent.Notify();
}

void CParamValueToText::SetUseSIPrefix(bool use)
{
	if (use == m_UseSIPrefix)
		return;
	m_UseSIPrefix = use;
	m_ChangedEvent.Notify();
}

bool CParamValueToText::SetFormat(const char* format)
{
	if (!IsValidFormat(format))
		return false;
	if (m_Format != format)
	{
		m_Format = format;
		m_ChangedEvent.Notify();
	}
	return true;
}

void CParamValueToText::SetTemplate(const char* textTemplate)
{
	if (m_Template == textTemplate)
		return;
	m_Template = textTemplate;
	m_ChangedEvent.Notify();
}

void CParamValueToText::AppendNumber(Core::CCharString& out, float value) const
{
	float v = RoundToSignificantDigits(value, m_SignificantDigits);
	const char* prefix = nullptr;
	if (m_UseSIPrefix && v > 0.0f && std::isfinite(v))
	{
		const int k = static_cast<int>(std::trunc(log10f(v))) / 3;
		prefix = GetSIPrefix(k);
		if (prefix != nullptr)
			v *= powf(10.0f, static_cast<float>(-3 * k));
	}
	char buffer[kNumberBufferSize];
	PrintNumber(buffer, m_Format, static_cast<double>(v));
	out.Append(buffer);
	out.Append(prefix);
}

bool CParamValueToText::ExpandPlaceholder(Core::CCharString& out, const Core::CCharString& name,
                                          float value) const
{
	if (name != "{value}")
		return false;
	AppendNumber(out, value);
	return true;
}

void CParamValueToText::ToText(char*& text, float value) const
{
	const Core::CCharString& source = m_Template;
	const int32_t length = source.GetLength();
	Core::CCharString out;
	Core::CCharString name;
	int32_t pos = 0;
	int32_t i = source.FindChar('{', 0);
	while (i >= 0)
	{
		if (i > pos)
		{
			out.Append(source.GetPointerAt(pos), i - pos);
			pos = i;
		}
		if (i + 1 < length && source.GetString()[i + 1] == '{')
		{
			out.Append("{");
			pos = i + 2;
			i = source.FindChar('{', i + 2);
			continue;
		}
		const int32_t j = source.FindChar('}', i);
		const int32_t inner = source.FindChar('{', i + 1);
		// A "{" before the closing brace makes this one plain text: the placeholder starts at the
		// inner one, so no text is copied twice.
		if (j >= 0 && (inner < 0 || inner > j))
		{
			source.GetSubString(i, j, name);
			if (!ExpandPlaceholder(out, name, value))
				out.Append(name);
			pos = j + 1;
		}
		i = inner;
	}
	if (pos < length)
		out.Append(source.GetPointerAt(pos), length - pos);
	text = out.Duplicate();
}

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
