// A changed flag that a producer sets and a consumer reads and clears (filters keep one per output
// curve and surface, so the editor redraws only what changed).
#pragma once

namespace Pellix
{
namespace Core
{

class IDirty
{
public:
	virtual bool IsDirty() const = 0;
	virtual void Clear() = 0;
	virtual ~IDirty() = default;
};

} // namespace Core
} // namespace Pellix
