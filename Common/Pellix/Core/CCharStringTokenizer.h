// Splits a string at a separator character, one token at a time; empty tokens between adjacent
// separators and at either end are produced too.
#pragma once

#include "Pellix/Core/CCharString.h"

#include <cstdint>

namespace Pellix
{
namespace Core
{
class CCharStringTokenizer
{
public:
	// The source is not owned and must outlive the tokenizer.
	CCharStringTokenizer(const CCharString& source, char separator);

	void First();
	void Next();
	bool IsEnd() const { return m_AtEnd; }
	const CCharString& GetToken() const { return m_Token; }
	operator const CCharString&() const { return m_Token; }

private:
	void Finish();

	CCharString m_Token;
	const CCharString* m_Source;
	char m_Separator;
	// Index of the separator that ended the current token; source length + 1 past the end.
	int32_t m_Position;
	int32_t m_Started;
	bool m_AtEnd;
};
} // namespace Core
} // namespace Pellix
