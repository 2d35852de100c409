// Pixel geometry of the graphics, layout and widget code: integer points, sizes and rectangles, and a
// float point; x grows to the right, y downwards. Plain values, copied freely.
#pragma once

#include <cstdint>

namespace Pellix
{
namespace Core
{

class C2DPoint
{
public:
	C2DPoint() = default;
	C2DPoint(int32_t x, int32_t y) : x(x), y(y) {}

	bool operator==(const C2DPoint& other) const { return x == other.x && y == other.y; }
	bool operator!=(const C2DPoint& other) const { return !(*this == other); }
	C2DPoint& operator+=(const C2DPoint& other)
	{
		x += other.x;
		y += other.y;
		return *this;
	}
	void Negate()
	{
		x = -x;
		y = -y;
	}

	int32_t x = 0;
	int32_t y = 0;
};

class C2DSize
{
public:
	C2DSize() = default;
	C2DSize(int32_t width, int32_t height) : width(width), height(height) {}

	bool operator==(const C2DSize& other) const { return width == other.width && height == other.height; }
	bool operator!=(const C2DSize& other) const { return !(*this == other); }

	int32_t width = 0;
	int32_t height = 0;
};

// Covers x <= px < x + width and y <= py < y + height: the right and bottom edges lie outside. A width
// or height of zero or less is an empty area.
class C2DRectangle
{
public:
	C2DRectangle() = default;
	C2DRectangle(const C2DPoint& position, const C2DSize& size)
	    : x(position.x), y(position.y), width(size.width), height(size.height)
	{
	}
	C2DRectangle(int32_t x, int32_t y, int32_t width, int32_t height)
	    : x(x), y(y), width(width), height(height)
	{
	}
	// Both corners are inside: (2, 3) to (2, 3) is one pixel.
	C2DRectangle(const C2DPoint& first, const C2DPoint& second)
	    : x(first.x), y(first.y), width(static_cast<int32_t>(int64_t{second.x} - first.x + 1)),
	      height(static_cast<int32_t>(int64_t{second.y} - first.y + 1))
	{
	}

	bool operator==(const C2DRectangle& other) const
	{
		return x == other.x && y == other.y && width == other.width && height == other.height;
	}
	bool operator!=(const C2DRectangle& other) const { return !(*this == other); }

	// The same area with a non-negative width and height.
	void Normalize();
	void Offset(const C2DPoint& point)
	{
		x += point.x;
		y += point.y;
	}
	bool Contains(const C2DPoint& point) const;
	// Disjoint rectangles give an empty rectangle placed at the larger of the two corners.
	C2DRectangle GetIntersection(const C2DRectangle& other) const;
	// Removes the other's area when what remains is still a rectangle, else changes nothing. The result
	// may have a width or height of zero or less, which is empty.
	void Subtract(const C2DRectangle& other);

	int32_t x = 0;
	int32_t y = 0;
	int32_t width = 0;
	int32_t height = 0;
};

class C2DFloatPoint
{
public:
	C2DFloatPoint() = default;
	C2DFloatPoint(float x, float y) : x(x), y(y) {}

	float x = 0.0f;
	float y = 0.0f;
};

} // namespace Core
} // namespace Pellix
