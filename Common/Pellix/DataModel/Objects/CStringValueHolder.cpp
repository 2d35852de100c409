/*
 * Holds one text that always reads as "" rather than null. A null that is written or compared
 * counts as the empty text, so Equals(nullptr) is true for an empty holder.
 */
#include "Pellix/DataModel/Objects/CStringValueHolder.h"

#include <cstring>

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

const char* CStringValueHolder::GetValue() const
{
	const char* text = m_Text.GetString();
	return text != nullptr ? text : "";
}

void CStringValueHolder::SetValue(const char* text)
{
	m_Text.Assign(text != nullptr ? text : "");
}

bool CStringValueHolder::Equals(const char* text) const
{
	return std::strcmp(GetValue(), text != nullptr ? text : "") == 0;
}

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
