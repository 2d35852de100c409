/*
 * Adds a default text to an object description. Assignments go through CopyFrom, which takes name
 * and comment through the base, then the default text, and then notifies once.
 */
#include "Pellix/DataModel/Objects/CStringInfo.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

CStringInfo::CStringInfo(const IConstStringInfo& other) : CObjectInfo(other.GetName(), other.GetComment()) {}

CStringInfo::CStringInfo(const CStringInfo& other)
    : IConstObjectInfo(), IObjectInfo(), IConstStringInfo(), CObjectInfo(other),
      m_DefaultValue(other.m_DefaultValue)
{
}

CStringInfo& CStringInfo::operator=(const CStringInfo& other)
{
	// The cast selects the string-info CopyFrom rather than the base's, so the default text is
	// copied as well.
	CopyFrom(static_cast<const IConstStringInfo&>(other));
	return *this;
}

CStringInfo& CStringInfo::operator=(const IConstStringInfo& other)
{
	CopyFrom(other);
	return *this;
}

void CStringInfo::SetDefaultValue(const char* text)
{
	m_DefaultValue = text;
	NotifyChanged();
}

void CStringInfo::CopyFrom(const IConstStringInfo& other)
{
	CopyTextsFrom(other);
	m_DefaultValue = other.GetDefaultValue();
	NotifyChanged();
}

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
