#include "Pellix/Runtime/TStringHashTable.h"

#include <sys/random.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iterator>
#include <random>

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

struct SHashKey
{
	std::uint64_t k0;
	std::uint64_t k1;
};

SHashKey DrawHashKey()
{
	SHashKey key{0, 0};
	if (getrandom(&key, sizeof key, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof key))
	{
		// Early in boot the entropy pool may not be ready: the clock and an address still make the
		// key unknown to whoever writes the files.
		std::random_device device;
		key.k0 = (static_cast<std::uint64_t>(device()) << 32) ^ device() ^
		         static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
		key.k1 =
		    (static_cast<std::uint64_t>(device()) << 32) ^ device() ^ reinterpret_cast<std::uintptr_t>(&key);
	}
	return key;
}

const SHashKey& GetHashKey()
{
	static const SHashKey key = DrawHashKey();
	return key;
}

inline std::uint64_t RotateLeft(std::uint64_t x, int b)
{
	return (x << b) | (x >> (64 - b));
}

inline void SipRound(std::uint64_t& v0, std::uint64_t& v1, std::uint64_t& v2, std::uint64_t& v3)
{
	v0 += v1;
	v1 = RotateLeft(v1, 13);
	v1 ^= v0;
	v0 = RotateLeft(v0, 32);
	v2 += v3;
	v3 = RotateLeft(v3, 16);
	v3 ^= v2;
	v0 += v3;
	v3 = RotateLeft(v3, 21);
	v3 ^= v0;
	v2 += v1;
	v1 = RotateLeft(v1, 17);
	v1 ^= v2;
	v2 = RotateLeft(v2, 32);
}

// SipHash-1-3: one compression round per 8-byte word, three finalisation rounds.
std::uint64_t SipHash13(const SHashKey& key, const unsigned char* data, std::size_t length)
{
	std::uint64_t v0 = key.k0 ^ 0x736f6d6570736575ull;
	std::uint64_t v1 = key.k1 ^ 0x646f72616e646f6dull;
	std::uint64_t v2 = key.k0 ^ 0x6c7967656e657261ull;
	std::uint64_t v3 = key.k1 ^ 0x7465646279746573ull;
	const std::size_t whole = length & ~static_cast<std::size_t>(7);
	for (std::size_t i = 0; i < whole; i += 8)
	{
		std::uint64_t word = 0;
		for (int b = 0; b < 8; ++b)
			word |= static_cast<std::uint64_t>(data[i + b]) << (8 * b);
		v3 ^= word;
		SipRound(v0, v1, v2, v3);
		v0 ^= word;
	}
	std::uint64_t last = static_cast<std::uint64_t>(length & 0xff) << 56;
	for (std::size_t b = 0; whole + b < length; ++b)
		last |= static_cast<std::uint64_t>(data[whole + b]) << (8 * b);
	v3 ^= last;
	SipRound(v0, v1, v2, v3);
	v0 ^= last;
	v2 ^= 0xff;
	SipRound(v0, v1, v2, v3);
	SipRound(v0, v1, v2, v3);
	SipRound(v0, v1, v2, v3);
	return v0 ^ v1 ^ v2 ^ v3;
}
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

std::uint64_t KeyedHashText(const char* text)
{
	if (text == nullptr)
		text = "";
	return SipHash13(GetHashKey(), reinterpret_cast<const unsigned char*>(text), std::strlen(text));
}

std::size_t NextHashPrime(std::size_t n)
{
	const std::uint64_t* last = std::end(g_Primes);
	const std::uint64_t* found = std::lower_bound(std::begin(g_Primes), last, static_cast<std::uint64_t>(n));
	return static_cast<std::size_t>(found == last ? *(last - 1) : *found);
}

} // namespace Runtime
} // namespace Pellix
