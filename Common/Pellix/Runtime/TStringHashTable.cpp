#include "Pellix/Runtime/TStringHashTable.h"

#include <algorithm>
#include <iterator>

namespace Pellix
{
namespace Runtime
{

namespace
{
const std::uint64_t g_Primes[] = {53ul, 97ul, 193ul, 389ul, 769ul, 1543ul, 3079ul, 6151ul, 12289ul,
	24593ul, 49157ul, 98317ul, 196613ul, 393241ul, 786433ul, 1572869ul, 3145739ul, 6291469ul,
	12582917ul, 25165843ul, 50331653ul, 100663319ul, 201326611ul, 402653189ul, 805306457ul,
	1610612741ul, 3221225473ul, 4294967291ul};
} // namespace

std::uint64_t HashText(const char* text)
{
	std::uint64_t hash = 0;
	if (text)
	{
		// Each byte as a signed char widened to 64 bits: bytes above 127 count as negative, which
		// decides the bucket (and so the stored item order) of non-ASCII names.
		for (; *text; ++text)
			hash = 5 * hash + static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<signed char>(*text)));
	}
	return hash;
}

std::size_t NextHashPrime(std::size_t n)
{
	const std::uint64_t* last = std::end(g_Primes);
	const std::uint64_t* found = std::lower_bound(std::begin(g_Primes), last, static_cast<std::uint64_t>(n));
	return static_cast<std::size_t>(found == last ? *(last - 1) : *found);
}

} // namespace Runtime
} // namespace Pellix
