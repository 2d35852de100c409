/*
 * Decides which ids of a skin model are exposed, from plain ids and '*' wildcard patterns given
 * through AddId. Plain ids go into a set, and each one's part before the first dot is kept as a
 * head. A pattern of stars alone exposes everything. Other patterns are split into a literal
 * prefix, middle pieces and a suffix, and grouped by the first characters of their prefix.
 * IsExposed tries the all flag, then the plain set, then the patterns of each group whose key
 * begins the id, under a work limit shared by every lookup. The Get...Flags methods combine the
 * answers for an id and its dotted sub-ids into bit flags.
 */
#include "Pellix/SkinEngine/CSkinModelExposure.h"

#include "Pellix/Core/StringFunctions.h"
#include "Pellix/Runtime/TStringHashTable.h"

#include <cstring>

namespace Pellix
{
namespace SkinEngine
{

namespace
{
// A null id counts as the empty id in every method here.
const char* TextOf(const char* id)
{
	return id != nullptr ? id : "";
}
} // namespace

size_t CSkinModelExposure::SKeyedHash::operator()(const std::string& text) const
{
	return static_cast<size_t>(Runtime::KeyedHashText(text.c_str()));
}

ISkinModelExposure::EAddIdResult CSkinModelExposure::AddId(const char* id)
{
	const char* text = TextOf(id);
	const size_t length = std::strlen(text);
	if (length > static_cast<size_t>(kMaxIdLength))
		return kIdTooLong;
	if (!Core::HasWildcard(text))
	{
		m_Ids.insert(text);
		// The head is the id up to its first dot, so "gain.min" gives "gain"; MayBeReferenced
		// looks ids up by it.
		m_Heads.emplace(text, std::strcspn(text, "."));
		return kIdAdded;
	}
	if (std::strspn(text, "*") == length)
	{
		m_MatchesAll = true;
		return kIdAdded;
	}
	// A pattern given twice is kept once and still reports success.
	if (m_PatternTexts.count(text) != 0)
		return kIdAdded;
	if (m_Patterns.size() >= static_cast<size_t>(kMaxPatterns))
		return kTooManyPatterns;

	SPattern pattern;
	pattern.text = text;
	// For "a*bc*d": prefixLength 1, suffixStart 5, one middle piece "bc" at 2 with length 2,
	// literalLength 1 + 1 + 2 = 4; consecutive stars add no empty piece.
	pattern.prefixLength = pattern.text.find('*');
	pattern.suffixStart = pattern.text.rfind('*') + 1;
	pattern.literalLength = pattern.prefixLength + (length - pattern.suffixStart);
	for (size_t start = pattern.prefixLength + 1; start < pattern.suffixStart;)
	{
		const size_t end = pattern.text.find('*', start);
		if (end > start)
			pattern.middle.emplace_back(start, end - start);
		pattern.literalLength += end - start;
		start = end + 1;
	}
	// A prefix shorter than the key length is its own key, and a prefix of 0 lands under the empty
	// key, which every lookup tries; the bit for each used key length lets MatchesPattern skip
	// lengths no group has.
	const size_t keyLength = pattern.prefixLength < kGroupKeyLength ? pattern.prefixLength : kGroupKeyLength;
	m_Groups[pattern.text.substr(0, keyLength)].push_back(m_Patterns.size());
	m_GroupKeyLengths |= 1u << keyLength;
	m_PatternTexts.insert(pattern.text);
	m_Patterns.push_back(std::move(pattern));
	return kIdAdded;
}

// The whole id against one pattern, as a left-to-right wildcard match would decide: the literal
// beginning and end in place, and each piece between found leftmost after the one before, which
// costs time in proportion to the id and the pattern, never to their product.
bool CSkinModelExposure::Matches(const SPattern& pattern, const char* id, size_t length)
{
	// With at least the literal characters present, the prefix and suffix cannot overlap in the
	// id.
	if (length < pattern.literalLength)
		return false;
	const char* text = pattern.text.c_str();
	const size_t suffixLength = pattern.text.size() - pattern.suffixStart;
	if (std::memcmp(id, text, pattern.prefixLength) != 0 ||
	    std::memcmp(id + length - suffixLength, text + pattern.suffixStart, suffixLength) != 0)
		return false;
	const char* at = id + pattern.prefixLength;
	const char* end = id + length - suffixLength;
	for (const auto& piece : pattern.middle)
	{
		const void* found = memmem(at, static_cast<size_t>(end - at), text + piece.first, piece.second);
		if (found == nullptr)
			return false;
		// The next piece is searched only after this one's end, which keeps the pieces in pattern
		// order.
		at = static_cast<const char*>(found) + piece.second;
	}
	return true;
}

bool CSkinModelExposure::MatchesPattern(const char* id, size_t length) const
{
	for (size_t keyLength = 0; keyLength <= kGroupKeyLength && keyLength <= length; ++keyLength)
	{
		if ((m_GroupKeyLengths & (1u << keyLength)) == 0)
			continue;
		const auto group = m_Groups.find(std::string(id, keyLength));
		if (group == m_Groups.end())
			continue;
		for (size_t index : group->second)
		{
			const SPattern& pattern = m_Patterns[index];
			// The work counter sums id and pattern lengths over every lookup of this object and is
			// not reset here. Once it passes the limit, the message is logged once and IsExposed
			// stops trying patterns.
			m_MatchWork += static_cast<int64_t>(length + pattern.text.size());
			if (m_MatchWork > kMaxMatchWork)
			{
				if (!m_WorkReported && m_Log != nullptr)
					m_Log->AddMessage(0,
					                  "Wildcard identifiers: matching them takes too long; the remaining "
					                  "lookups ignore them.",
					                  0);
				m_WorkReported = true;
				return false;
			}
			++m_PatternTries;
			if (Matches(pattern, id, length))
				return true;
		}
	}
	return false;
}

bool CSkinModelExposure::IsExposed(const char* id) const
{
	if (m_MatchesAll)
		return true;
	const char* text = TextOf(id);
	if (!m_Ids.empty() && m_Ids.count(text) != 0)
		return true;
	if (m_Patterns.empty() || m_WorkReported)
		return false;
	return MatchesPattern(text, std::strlen(text));
}

bool CSkinModelExposure::IsSubIdExposed(const char* id, const char* suffix) const
{
	return IsExposed((std::string(TextOf(id)) + suffix).c_str());
}

bool CSkinModelExposure::MayBeReferenced(const char* id) const
{
	// Without patterns, an id whose head matches no plain id's head can have neither itself nor
	// any dotted sub-id exposed, which spares the sub-id lookups below.
	if (m_MatchesAll || !m_Patterns.empty())
		return true;
	const char* text = TextOf(id);
	return m_Heads.count(std::string(text, std::strcspn(text, "."))) != 0;
}

int CSkinModelExposure::GetParamFlags(const char* id) const
{
	if (!MayBeReferenced(id))
		return 0;
	// Bit 1 is the id itself, 2 is .info, 4 is .default, 8 is .min and 16 is .max.
	int flags = IsExposed(id) ? 1 : 0;
	if (IsSubIdExposed(id, ".info"))
		flags |= 2;
	if (IsSubIdExposed(id, ".default"))
		flags |= 4;
	if (IsSubIdExposed(id, ".min"))
		flags |= 8;
	if (IsSubIdExposed(id, ".max"))
		flags |= 16;
	return flags;
}

int CSkinModelExposure::GetFlags(const char* id) const
{
	return IsExposed(id) ? 1 : 0;
}

int CSkinModelExposure::GetCurveFlags(const char* id) const
{
	if (!MayBeReferenced(id))
		return 0;
	int flags = IsExposed(id) ? 1 : 0;
	const bool x = IsSubIdExposed(id, ".x_info");
	const bool y = IsSubIdExposed(id, ".y_info");
	// One bit covers both axis infos.
	if (x || y)
		flags |= 2;
	return flags;
}

int CSkinModelExposure::GetSurfaceFlags(const char* id) const
{
	if (!MayBeReferenced(id))
		return 0;
	int flags = IsExposed(id) ? 1 : 0;
	if (IsSubIdExposed(id, ".x_info") || IsSubIdExposed(id, ".y_info") || IsSubIdExposed(id, ".z_info"))
		flags |= 2;
	return flags;
}

} // namespace SkinEngine
} // namespace Pellix
