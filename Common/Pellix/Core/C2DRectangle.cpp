#include "Pellix/Core/C2DRectangle.h"

#include <algorithm>

namespace Pellix
{
namespace Core
{

// Edges are computed in 64 bits: x + width may not fit in 32 bits near the ends of the range.

void C2DRectangle::Normalize()
{
	if (width < 0)
	{
		x = static_cast<int32_t>(int64_t{x} + width);
		width = static_cast<int32_t>(-int64_t{width});
	}
	if (height < 0)
	{
		y = static_cast<int32_t>(int64_t{y} + height);
		height = static_cast<int32_t>(-int64_t{height});
	}
}

bool C2DRectangle::Contains(const C2DPoint& point) const
{
	return x <= point.x && point.x < int64_t{x} + width && y <= point.y && point.y < int64_t{y} + height;
}

C2DRectangle C2DRectangle::GetIntersection(const C2DRectangle& other) const
{
	const int64_t left = std::max(x, other.x);
	const int64_t top = std::max(y, other.y);
	const int64_t right = std::min(int64_t{x} + width, int64_t{other.x} + other.width);
	const int64_t bottom = std::min(int64_t{y} + height, int64_t{other.y} + other.height);
	return C2DRectangle(static_cast<int32_t>(left), static_cast<int32_t>(top),
	                    static_cast<int32_t>(std::max<int64_t>(right - left, 0)),
	                    static_cast<int32_t>(std::max<int64_t>(bottom - top, 0)));
}

void C2DRectangle::Subtract(const C2DRectangle& other)
{
	const int64_t right = int64_t{x} + width;
	const int64_t bottom = int64_t{y} + height;
	const int64_t otherRight = int64_t{other.x} + other.width;
	const int64_t otherBottom = int64_t{other.y} + other.height;

	if (other.x <= x && otherRight >= right)
	{
		// The other spans the whole width: cut off the top or the bottom.
		if (other.y <= y)
		{
			const int64_t d = otherBottom - y;
			if (d > 0)
			{
				y = static_cast<int32_t>(y + d);
				height = static_cast<int32_t>(height - d);
			}
		}
		else if (otherBottom >= bottom)
		{
			const int64_t d = bottom - other.y;
			if (d > 0)
				height = static_cast<int32_t>(height - d);
		}
	}
	else if (other.y <= y && otherBottom >= bottom)
	{
		// The other spans the whole height: cut off the left or the right.
		if (other.x <= x)
		{
			const int64_t d = otherRight - x;
			if (d > 0)
			{
				x = static_cast<int32_t>(x + d);
				width = static_cast<int32_t>(width - d);
			}
		}
		else if (otherRight >= right)
		{
			const int64_t d = right - other.x;
			if (d > 0)
				width = static_cast<int32_t>(width - d);
		}
	}
}

} // namespace Core
} // namespace Pellix
