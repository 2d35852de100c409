// Bounds on the pixel memory that skin files can size. Images, views and painters take their sizes
// from skins, which are untrusted: the images one skin decodes and its 3-D views' off-screen buffers
// share a budget of bytes, and the pictures kept between draws (stretched images, translucent or
// buffered widgets, view buffers) share one for the whole process.
#pragma once

#include "Pellix/Core/C2DRectangle.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>

namespace Pellix
{
namespace Graphics
{

// The pixels (4 bytes each) of one skin's decoded images, counted once per file, and of its 3-D
// views' off-screen buffers.
class CSkinPixelBudget
{
public:
	// A real skin's images and views take a few MiB; 64 MiB is room for 16 million pixels.
	static constexpr size_t kDefaultBytes = size_t{64} << 20;

	explicit CSkinPixelBudget(size_t bytes = kDefaultBytes) : m_Limit(bytes) {}

	size_t GetLimit() const { return m_Limit; }
	void SetLimit(size_t bytes) { m_Limit = bytes; }
	size_t GetUsed() const { return m_Used; }
	size_t GetRemaining() const { return m_Used < m_Limit ? m_Limit - m_Used : 0; }
	bool IsCounted(const std::string& key) const { return m_Counted.count(key) != 0; }
	// Counts the bytes under the key unless it was counted before; false, counting nothing, when they
	// do not fit.
	bool Take(const std::string& key, size_t bytes);
	// Counts bytes that belong to no file.
	bool Take(size_t bytes);
	// Gives back bytes taken for no file, when what took them goes before the skin does.
	void Give(size_t bytes);
	// A new skin starts from nothing.
	void Clear();

private:
	size_t m_Limit;
	size_t m_Used = 0;
	std::unordered_set<std::string> m_Counted;
};

// While one lives, every image decoded on its thread may allocate at most that many bytes of pixels:
// a larger one is refused before its pixels are allocated, and the scope keeps its size.
class CDecodeLimitScope
{
public:
	explicit CDecodeLimitScope(size_t maxBytes);
	CDecodeLimitScope(const CDecodeLimitScope&) = delete;
	CDecodeLimitScope& operator=(const CDecodeLimitScope&) = delete;
	~CDecodeLimitScope();

	// Whether a decode of that size may go on; a refusal is remembered. True outside any scope.
	static bool Allows(uint32_t width, uint32_t height);
	// The refusals on this thread so far: a load that failed for a limit must not be remembered as a
	// file that cannot load.
	static unsigned long GetRefusalCount();

	bool WasRefused() const { return m_Refused; }
	// The size of the last image refused.
	const Core::C2DPoint& GetRefusedSize() const { return m_RefusedSize; }

private:
	size_t m_MaxBytes;
	bool m_Refused = false;
	Core::C2DPoint m_RefusedSize;
	CDecodeLimitScope* m_Outer;
};

// The pictures painters keep between draws, in the whole process. A cache that does not fit is not
// kept: its painter draws without it.
class CDrawingCacheBudget
{
public:
	static constexpr size_t kMaxBytes = size_t{128} << 20;

	// Takes the bytes when they fit.
	static bool Take(size_t bytes);
	static void Give(size_t bytes);
	static size_t GetUsed();

private:
	static std::atomic<size_t> s_Used;
};

} // namespace Graphics
} // namespace Pellix
