/*
 * Holds four owned text copies of a product description, set only at construction or by
 * assignment. Every constructor nulls the pointers and then fills them through Assign. Assignment
 * frees with Free before calling Assign, and the destructor frees through Free. A null text stays
 * null.
 */
#include "Pellix/DataModel/Objects/CProductInfo.h"

#include <cstring>

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

namespace
{

char* CopyText(const char* text)
{
	if (text == nullptr)
		return nullptr;
	const std::size_t size = std::strlen(text) + 1;
	char* copy = new char[size];
	std::memcpy(copy, text, size);
	return copy;
}

} // namespace

CProductInfo::CProductInfo(const char* name, const char* version, const char* rightsNotice,
                           const char* comment)
    : m_Name(nullptr), m_Version(nullptr), m_RightsNotice(nullptr), m_Comment(nullptr)
{
	Assign(name, version, rightsNotice, comment);
}

CProductInfo::CProductInfo(const CProductInfo& other)
    : m_Name(nullptr), m_Version(nullptr), m_RightsNotice(nullptr), m_Comment(nullptr)
{
	Assign(other.m_Name, other.m_Version, other.m_RightsNotice, other.m_Comment);
}

CProductInfo::CProductInfo(const IConstProductInfo& other)
    : m_Name(nullptr), m_Version(nullptr), m_RightsNotice(nullptr), m_Comment(nullptr)
{
	Assign(other.GetName(), other.GetVersion(), other.GetRightsNotice(), other.GetComment());
}

CProductInfo& CProductInfo::operator=(const CProductInfo& other)
{
	// Without this check, Free would delete the very texts that Assign is about to copy.
	if (this != &other)
	{
		Free();
		Assign(other.m_Name, other.m_Version, other.m_RightsNotice, other.m_Comment);
	}
	return *this;
}

CProductInfo::~CProductInfo()
{
	Free();
}

void CProductInfo::Assign(const char* name, const char* version, const char* rightsNotice,
                          const char* comment)
{
	// Assign overwrites the pointers without freeing them. It must only run when they are null:
	// right after a constructor's initializer or after Free.
	m_Name = CopyText(name);
	m_Version = CopyText(version);
	m_RightsNotice = CopyText(rightsNotice);
	m_Comment = CopyText(comment);
}

void CProductInfo::Free()
{
	delete[] m_Name;
	delete[] m_Version;
	delete[] m_RightsNotice;
	delete[] m_Comment;
	// Nulling after deleting keeps the state valid for a following Assign, and it makes a second
	// Free harmless.
	m_Name = m_Version = m_RightsNotice = m_Comment = nullptr;
}

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
