/*
 * Converts both end colours to HSV once when they are set. At each position it interpolates hue,
 * saturation and value linearly, then turns the result back into RGB by hue sector. Hue runs
 * straight from start to end without wrapping round the circle.
 */
#include "Pellix/Graphics/CHSVColorGradient.h"

#include <algorithm>

namespace Pellix
{
namespace Graphics
{

namespace
{

// Truncation toward zero as a byte; out-of-range values saturate and NaN gives 0 (a plain conversion
// of those is undefined, and positions are not clamped).
uint8_t ToByte(float value)
{
	if (!(value > 0.0f))
		return 0;
	if (value >= 255.0f)
		return 255;
	return static_cast<uint8_t>(value);
}

} // namespace

CHSVColorGradient::SHSV CHSVColorGradient::ToHSV(const CColor& color)
{
	// Black keeps all three components at 0; a grey (d = 0) keeps hue 0.
	SHSV hsv;
	const int r = color.r, g = color.g, b = color.b;
	const int max = std::max(r, std::max(g, b));
	const int min = std::min(r, std::min(g, b));
	if (max == 0)
		return hsv;
	const int d = max - min;
	hsv.value = static_cast<float>(max);
	hsv.saturation = static_cast<float>(d) / static_cast<float>(max);
	if (d == 0)
		return hsv;
	// Example: (255, 128, 0) gives value 255, saturation 1 and hue 128 / 255, about 0.5, in the
	// red-to-yellow sector.
	if (max == r)
		hsv.hue = static_cast<float>(g - b) / static_cast<float>(d);
	else if (max == g)
		hsv.hue = static_cast<float>(b - r) / static_cast<float>(d) + 2.0f;
	else
		hsv.hue = static_cast<float>(r - g) / static_cast<float>(d) + 4.0f;
	if (hsv.hue < 0.0f)
		hsv.hue += 6.0f;
	return hsv;
}

void CHSVColorGradient::SetStartColor(const CColor& color)
{
	m_Start = ToHSV(color);
}

void CHSVColorGradient::SetEndColor(const CColor& color)
{
	m_End = ToHSV(color);
}

bool CHSVColorGradient::Interpolate(float x, float valueScale, float (&rgb)[3]) const
{
	// Example: red (hue 0) to blue (hue 4) at position 0.5 gives hue 2, pure green, instead of
	// passing through magenta.
	const float s = (m_End.saturation - m_Start.saturation) * x + m_Start.saturation;
	float v = (m_End.value - m_Start.value) * x + m_Start.value;
	if (valueScale != 1.0f)
		v = v * valueScale;
	if (s == 0.0f)
	{
		// Zero saturation is grey, so the hue does not matter.
		rgb[0] = rgb[1] = rgb[2] = v;
		return true;
	}
	const float h = (m_End.hue - m_Start.hue) * x + m_Start.hue;
	// p is the smallest component and q = s * v is the span above it; each sector ramps one
	// component across q.
	const float p = (1.0f - s) * v;
	const float q = v - p;
	// The sector is the integer part of h; NaN and values beyond 0..5 select none.
	if (!(h > -1.0f && h < 6.0f))
		return false;
	switch (static_cast<int>(h))
	{
	case 0:
		rgb[0] = v, rgb[1] = p + q * h, rgb[2] = p;
		return true;
	case 1:
		rgb[0] = p + q * (2.0f - h), rgb[1] = v, rgb[2] = p;
		return true;
	case 2:
		rgb[0] = p, rgb[1] = v, rgb[2] = p + q * (h - 2.0f);
		return true;
	case 3:
		rgb[0] = p, rgb[1] = p + q * (4.0f - h), rgb[2] = v;
		return true;
	case 4:
		rgb[0] = p + q * (h - 4.0f), rgb[1] = p, rgb[2] = v;
		return true;
	case 5:
		rgb[0] = v, rgb[1] = p, rgb[2] = p + q * (6.0f - h);
		return true;
	default:
		return false;
	}
}

void CHSVColorGradient::GetColorAt(CColor& color, float position) const
{
	float rgb[3];
	if (!Interpolate(position, 1.0f, rgb))
		return;
	color.r = ToByte(rgb[0]);
	color.g = ToByte(rgb[1]);
	color.b = ToByte(rgb[2]);
}

void CHSVColorGradient::GetFloatColorAt(float& red, float& green, float& blue, float position) const
{
	float rgb[3];
	// 0.003921569 is 1 / 255, which puts value on the 0..1 scale.
	if (!Interpolate(position, 0.003921569f, rgb))
		return;
	red = rgb[0];
	green = rgb[1];
	blue = rgb[2];
}

} // namespace Graphics
} // namespace Pellix
