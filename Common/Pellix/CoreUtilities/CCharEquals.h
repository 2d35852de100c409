// Equality of C-string keys for the string-keyed hash maps.
#pragma once

namespace Pellix
{
namespace CoreUtilities
{
class CCharEquals
{
public:
	// Both texts must be non-null.
	virtual bool operator()(const char* a, const char* b) const;
};
} // namespace CoreUtilities
} // namespace Pellix
