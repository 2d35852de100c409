// Maps a position between 0 and 1 to a colour between a start and an end colour, interpolated in HSV
// (hue in sixths of the circle, saturation 0..1, value on the byte scale). Colour scales, surface
// colour maps and coloured 3-D surfaces colour their values with it.
#pragma once

#include "Pellix/Graphics/CColor.h"

namespace Pellix
{
namespace Graphics
{

class CHSVColorGradient
{
public:
	// From black to white.
	CHSVColorGradient() = default;

	void SetStartColor(const CColor& color);
	void SetEndColor(const CColor& color);
	// Positions outside 0..1 extrapolate; components beyond the byte range saturate and NaN gives 0.
	void GetColorAt(CColor& color, float position) const;
	// Components nominally in 0..1 (not limited when extrapolating).
	void GetFloatColorAt(float& red, float& green, float& blue, float position) const;

private:
	struct SHSV
	{
		float hue = 0.0f;
		float saturation = 0.0f;
		float value = 0.0f;
	};

	static SHSV ToHSV(const CColor& color);
	// The three components at the position, value on the scale given by valueScale; false when the hue
	// falls outside the circle and the output is to be left as it was.
	bool Interpolate(float position, float valueScale, float (&rgb)[3]) const;

	SHSV m_Start;
	SHSV m_End{0.0f, 0.0f, 255.0f};
};

} // namespace Graphics
} // namespace Pellix
