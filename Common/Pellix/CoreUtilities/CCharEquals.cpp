/*
 * Compares two C strings by their characters, not by pointer, through strcmp.
 */
#include "Pellix/CoreUtilities/CCharEquals.h"

#include <cstring>

namespace Pellix
{
namespace CoreUtilities
{
bool CCharEquals::operator()(const char* a, const char* b) const
{
	return std::strcmp(a, b) == 0;
}
} // namespace CoreUtilities
} // namespace Pellix
