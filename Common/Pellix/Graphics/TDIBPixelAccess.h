// Pixel access over the memory of a bitmap in one of the four formats (DIBPixelIterators.h).
#pragma once

#include "Pellix/Graphics/DIBPixelIterators.h"
#include "Pellix/Graphics/IRGBPixelAccess.h"

#include <cstddef>

namespace Pellix
{
namespace Graphics
{

template <class TIterator>
class TDIBPixelAccess : public IRGBPixelAccess
{
public:
	using Unit = typename TIterator::Unit;

	// stride in units of the format.
	TDIBPixelAccess(void* pixels, int width, int height, int stride)
	    : m_Pixels(static_cast<Unit*>(pixels)), m_Width(width), m_Height(height), m_Stride(stride)
	{
	}

	CColor GetPixel(const Core::C2DPoint& point) const override { return TIterator::GetColor(Address(point)); }
	void SetPixel(const Core::C2DPoint& point, const CColor& color) override
	{
		TIterator::SetColor(Address(point), color);
	}

	int GetWidth() const { return m_Width; }
	int GetHeight() const { return m_Height; }
	int GetStride() const { return m_Stride; }

private:
	Unit* Address(const Core::C2DPoint& point) const
	{
		return m_Pixels + static_cast<ptrdiff_t>(point.y) * m_Stride +
		       static_cast<ptrdiff_t>(point.x) * TIterator::kUnitsPerPixel;
	}

	Unit* m_Pixels;
	int m_Width;
	int m_Height;
	int m_Stride;
};

} // namespace Graphics
} // namespace Pellix
