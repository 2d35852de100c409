#include "Pellix/DataModel/CObjectInfo.h"

namespace Pellix
{
namespace DataModel
{

CObjectInfo::CObjectInfo(const char* name, const char* comment) : m_Name(name), m_Comment(comment) {}

CObjectInfo::CObjectInfo(const CObjectInfo& other) : m_Name(other.m_Name), m_Comment(other.m_Comment) {}

CObjectInfo& CObjectInfo::operator=(const CObjectInfo& other)
{
	CopyFrom(other);
	return *this;
}

void CObjectInfo::SetName(const char* name)
{
	// CCharString copies before it frees, so the info's own text may be passed back in.
	m_Name = name;
	m_ChangedEvent.Notify();
}

void CObjectInfo::SetComment(const char* comment)
{
	m_Comment = comment;
	m_ChangedEvent.Notify();
}

void CObjectInfo::CopyFrom(const IConstObjectInfo& other)
{
	CopyTextsFrom(other);
	m_ChangedEvent.Notify();
}

void CObjectInfo::CopyTextsFrom(const IConstObjectInfo& other)
{
	m_Name = other.GetName();
	m_Comment = other.GetComment();
}

} // namespace DataModel
} // namespace Pellix
