/*
 * Keeps log messages in a vector in the order they were added, and drops at add time any whose
 * level is above the maximum. RemoveMessages keeps the order of the messages that remain, and both
 * counts apply the same level test through IsWithinLevel.
 */
#include "Pellix/CoreUtilities/CMemMessageLog.h"

#include <algorithm>

namespace Pellix
{
namespace CoreUtilities
{
CMemMessageLog::CMemMessageLog() : m_MaxLevel(-1) {}

CMemMessageLog::~CMemMessageLog() {}

bool CMemMessageLog::IsWithinLevel(int level) const
{
	// Both sides become unsigned, so a maximum of -1 reads as UINT_MAX and admits every level; a
	// negative level passes only in that case.
	return static_cast<unsigned int>(level) <= static_cast<unsigned int>(m_MaxLevel);
}

void CMemMessageLog::AddMessage(int type, const char* text, unsigned int level)
{
	if (level > static_cast<unsigned int>(m_MaxLevel))
		return;
	m_Messages.emplace_back(type, text, static_cast<int>(level));
}

void CMemMessageLog::Clear()
{
	m_Messages.clear();
}

void CMemMessageLog::RemoveMessages(int type)
{
	m_Messages.erase(std::remove_if(m_Messages.begin(), m_Messages.end(),
	                                [type](const CMessage& message) { return message.GetType() == type; }),
	                 m_Messages.end());
}

int CMemMessageLog::CountMessages() const
{
	int count = 0;
	for (const CMessage& message : m_Messages)
	{
		if (IsWithinLevel(message.GetLevel()))
			++count;
	}
	return count;
}

int CMemMessageLog::CountMessages(int type) const
{
	int count = 0;
	for (const CMessage& message : m_Messages)
	{
		if (message.GetType() == type && IsWithinLevel(message.GetLevel()))
			++count;
	}
	return count;
}
} // namespace CoreUtilities
} // namespace Pellix
