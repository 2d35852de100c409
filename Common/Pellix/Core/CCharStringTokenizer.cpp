#include "Pellix/Core/CCharStringTokenizer.h"

namespace Pellix
{
namespace Core
{
CCharStringTokenizer::CCharStringTokenizer(const CCharString& source, char separator)
    : m_Source(&source), m_Separator(separator), m_Position(0), m_Started(0), m_AtEnd(false)
{
}

void CCharStringTokenizer::First()
{
	if (m_Source->GetLength() == 0)
	{
		Finish();
		return;
	}
	m_Started = 1;
	m_Position = 0;
	m_AtEnd = false;
	m_Token.Clear(false);
	// A leading separator ends an empty first token.
	if (m_Source->GetString()[0] == m_Separator)
		return;
	m_Position = -1;
	Next();
}

void CCharStringTokenizer::Next()
{
	const int32_t length = m_Source->GetLength();
	if (m_Position >= length)
	{
		Finish();
		return;
	}
	const int32_t start = m_Position + 1;
	if (m_Separator == '\0')
	{
		m_Position = m_Source->FindChar(m_Separator, start);
		if (m_Position < 0)
			m_Position = length;
	}
	else
	{
		// Scans from the token's start only (a search that measured the whole text each time would
		// make a long list quadratic). The scan ends at the first NUL, as the text's own length does.
		const char* text = m_Source->GetString();
		int32_t i = start;
		while (text[i] != '\0' && text[i] != m_Separator)
			++i;
		m_Position = text[i] == m_Separator ? i : length;
	}
	if (m_Position > start)
		m_Source->GetSubString(start, m_Position - 1, m_Token);
	else
		m_Token.Clear(false);
}

void CCharStringTokenizer::Finish()
{
	m_Started = 0;
	m_Token.Clear(false);
	m_AtEnd = true;
	m_Position = m_Source->GetLength() + 1;
}
} // namespace Core
} // namespace Pellix
