// Alignment of a child inside its group, or of a group's whole block of children inside the group:
// start, centre or end of the axis. Kept as plain ints where skins set them.
#pragma once

namespace Pellix
{
namespace Core
{
namespace Align
{

enum EHAlign : int
{
	kHAlignLeft = 0,
	kHAlignCenter = 1,
	kHAlignRight = 2
};

enum EVAlign : int
{
	kVAlignTop = 0,
	kVAlignCenter = 1,
	kVAlignBottom = 2
};

} // namespace Align
} // namespace Core
} // namespace Pellix
