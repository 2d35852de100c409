// A record of three components: the vertices, axes and colours of the 3-D code (x, y, z or R, G, B).
#pragma once

namespace VMath
{

template <class T> struct Vector3
{
	Vector3() : x(), y(), z() {}
	Vector3(T x, T y, T z) : x(x), y(y), z(z) {}

	T x;
	T y;
	T z;
};

// Left to right, so that single-precision results do not depend on the compiler.
template <class T> T Dot(const Vector3<T>& a, const Vector3<T>& b)
{
	return a.x * b.x + a.y * b.y + a.z * b.z;
}

template <class T> Vector3<T> Cross(const Vector3<T>& a, const Vector3<T>& b)
{
	return Vector3<T>(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

} // namespace VMath
