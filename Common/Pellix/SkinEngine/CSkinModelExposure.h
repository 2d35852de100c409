// The exposure of one skin model: exact ids and wildcard patterns, only ever added to. Both come
// from files, so their length and the number of patterns are bounded, and a lookup tries only the
// patterns whose literal beginning the id shares, within a bounded amount of matching work.
#pragma once

#include "Pellix/Core/IMessageLog.h"
#include "Pellix/SkinEngine/ISkinModelExposure.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Pellix
{
namespace SkinEngine
{

class CSkinModelExposure : public virtual ISkinModelExposure
{
public:
	static const int kMaxIdLength = 256;
	static const int kMaxPatterns = 4096;
	// Characters of ids and patterns that pattern matching may go through in the exposure's life:
	// far beyond what a real skin needs, and well under a second of work.
	static const int64_t kMaxMatchWork = int64_t(1) << 28;

	CSkinModelExposure() = default;
	CSkinModelExposure(const CSkinModelExposure&) = delete;
	CSkinModelExposure& operator=(const CSkinModelExposure&) = delete;

	// Ids and patterns longer than kMaxIdLength are refused, and patterns beyond kMaxPatterns. A
	// pattern made of '*' alone matches everything and is always taken.
	EAddIdResult AddId(const char* id) override;
	int GetParamFlags(const char* id) const override;
	int GetFlags(const char* id) const override;
	int GetCurveFlags(const char* id) const override;
	int GetSurfaceFlags(const char* id) const override;
	bool IsExposed(const char* id) const override;

	// Not owned, may be null: told once when the matching work runs out.
	void SetMessageLog(Core::IMessageLog* log) { m_Log = log; }

	// Patterns tried against ids so far.
	int64_t GetPatternTries() const { return m_PatternTries; }

private:
	// A pattern cut at its '*': the literal beginning and end, and the pieces between in order.
	struct SPattern
	{
		std::string text;
		size_t prefixLength;
		size_t suffixStart;
		// Start and length of each non-empty piece between two '*'.
		std::vector<std::pair<size_t, size_t>> middle;
		size_t literalLength;
	};
	struct SKeyedHash
	{
		size_t operator()(const std::string& text) const;
	};

	// Patterns are grouped by up to this many characters of their literal beginning.
	static const size_t kGroupKeyLength = 8;

	bool MatchesPattern(const char* id, size_t length) const;
	static bool Matches(const SPattern& pattern, const char* id, size_t length);
	bool IsSubIdExposed(const char* id, const char* suffix) const;
	// False when no id the skin refers to can be the id or one of its parts ("id.info", ...): none
	// shares its text up to the first '.' and no pattern could match. Most published properties ask
	// about ids that nothing refers to, so the answer is found without building any part's id.
	bool MayBeReferenced(const char* id) const;

	std::unordered_set<std::string, SKeyedHash> m_Ids;
	// The text of every id up to its first '.' (the whole id without one).
	std::unordered_set<std::string, SKeyedHash> m_Heads;
	std::set<std::string> m_PatternTexts;
	std::vector<SPattern> m_Patterns;
	std::unordered_map<std::string, std::vector<size_t>, SKeyedHash> m_Groups;
	// Bit n set: some group key has n characters.
	unsigned m_GroupKeyLengths = 0;
	bool m_MatchesAll = false;
	Core::IMessageLog* m_Log = nullptr;
	mutable int64_t m_MatchWork = 0;
	mutable int64_t m_PatternTries = 0;
	mutable bool m_WorkReported = false;
};

} // namespace SkinEngine
} // namespace Pellix
