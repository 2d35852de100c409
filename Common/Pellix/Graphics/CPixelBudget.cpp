/*
 * Keeps pixel-byte budgets of three kinds. A per-skin budget charges each key only once. A
 * thread-local stack of scopes refuses to decode images too large to fit. A process-wide atomic
 * counter covers the drawing caches.
 */
#include "Pellix/Graphics/CPixelBudget.h"

#include <algorithm>

namespace Pellix
{
namespace Graphics
{

bool CSkinPixelBudget::Take(const std::string& key, size_t bytes)
{
	// A key that is already counted costs nothing more.
	if (IsCounted(key))
		return true;
	if (!Take(bytes))
		return false;
	m_Counted.insert(key);
	return true;
}

bool CSkinPixelBudget::Take(size_t bytes)
{
	if (bytes > GetRemaining())
		return false;
	m_Used += bytes;
	return true;
}

void CSkinPixelBudget::Give(size_t bytes)
{
	// Giving back more than is used stops at 0.
	m_Used -= std::min(m_Used, bytes);
}

void CSkinPixelBudget::Clear()
{
	m_Used = 0;
	m_Counted.clear();
}

namespace
{
// Each thread keeps its own innermost scope, and the scopes link outward through m_Outer.
thread_local CDecodeLimitScope* t_DecodeLimit = nullptr;
thread_local unsigned long t_Refusals = 0;
} // namespace

CDecodeLimitScope::CDecodeLimitScope(size_t maxBytes) : m_MaxBytes(maxBytes), m_Outer(t_DecodeLimit)
{
	t_DecodeLimit = this;
}

CDecodeLimitScope::~CDecodeLimitScope()
{
	// Scopes must end in reverse order, or the wrong scope is restored.
	t_DecodeLimit = m_Outer;
}

bool CDecodeLimitScope::Allows(uint32_t width, uint32_t height)
{
	CDecodeLimitScope* scope = t_DecodeLimit;
	if (scope == nullptr)
		return true;
	// 64 bits: both sides may be near the decoder's own limit.
	if (uint64_t{width} * height * 4 <= scope->m_MaxBytes)
		return true;
	++t_Refusals;
	scope->m_Refused = true;
	scope->m_RefusedSize = Core::C2DPoint(static_cast<int32_t>(width), static_cast<int32_t>(height));
	return false;
}

unsigned long CDecodeLimitScope::GetRefusalCount()
{
	return t_Refusals;
}

std::atomic<size_t> CDrawingCacheBudget::s_Used{0};

bool CDrawingCacheBudget::Take(size_t bytes)
{
	size_t used = s_Used.load();
	do
	{
		// Comparing with kMaxBytes - used avoids overflowing used + bytes. When the exchange
		// fails, it reloads used and the check runs again.
		if (bytes > kMaxBytes - used)
			return false;
	} while (!s_Used.compare_exchange_weak(used, used + bytes));
	return true;
}

void CDrawingCacheBudget::Give(size_t bytes)
{
	s_Used.fetch_sub(bytes);
}

size_t CDrawingCacheBudget::GetUsed()
{
	return s_Used.load();
}

} // namespace Graphics
} // namespace Pellix
