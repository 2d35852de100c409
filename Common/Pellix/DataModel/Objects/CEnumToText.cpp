#include "Pellix/DataModel/Objects/CEnumToText.h"

#include <cmath>
#include <cstring>

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

CEnumToText::CEnumToText(const char* labels, int firstValue) : m_FirstValue(firstValue)
{
	SetLabels(labels, firstValue);
}

IParamValueToText* CEnumToText::Clone() const
{
	return new CEnumToText(*this);
}

void CEnumToText::SetLabels(const char* labels, int firstValue)
{
	m_FirstValue = firstValue;
	// Parsed into a fresh list first: the labels given may be one of this converter's own.
	Core::TDynamicVector<Core::CCharString> parsed;
	if (labels != nullptr && *labels != '\0')
	{
		const char* start = labels;
		for (;;)
		{
			const char* end = std::strchr(start, ';');
			const int32_t size = parsed.GetSize();
			parsed.SetSize(size + 1, false);
			if (end == nullptr)
			{
				parsed[size] = start;
				break;
			}
			parsed[size].Append(start, static_cast<int32_t>(end - start));
			start = end + 1;
		}
	}
	m_Labels = parsed;
}

void CEnumToText::ToText(char*& text, float value) const
{
	// In double and compared before any conversion to int: NaN and huge values are out of bounds.
	const double index = std::trunc(static_cast<double>(value) + 0.5) - static_cast<double>(m_FirstValue);
	const Core::CCharString* label = nullptr;
	if (index >= 0.0 && index < static_cast<double>(m_Labels.GetSize()))
		label = &m_Labels[static_cast<int32_t>(index)];
	const char* shown = label != nullptr ? label->GetString() : "Out Of Bounds";
	const std::size_t size = std::strlen(shown) + 1;
	text = new char[size];
	std::memcpy(text, shown, size);
}

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
