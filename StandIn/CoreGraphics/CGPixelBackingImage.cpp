// Image and layer drawing of the pixel backing: pixman composites straight into the pixels (32-bit)
// or into the shadow (grey and 16-bit), outside the vector drawing library.
#include "StandIn/CoreGraphics/CGPixelBacking.h"

#include <algorithm>
#include <cmath>

namespace StandIn
{
namespace CoreGraphics
{

namespace
{

// Grey bytes read as opaque (g, g, g).
const pixman_indexed_t& GreySourcePalette()
{
	static const pixman_indexed_t* s_Palette = []
	{
		pixman_indexed_t* palette = new pixman_indexed_t();
		palette->color = 0;
		for (uint32_t v = 0; v < 256; ++v)
			palette->rgba[v] = 0xFF000000u | (v << 16) | (v << 8) | v;
		return palette;
	}();
	return *s_Palette;
}

// ceil(value) held within 0..limit, without a library call: every draw takes four of them.
double CeilWithin(double value, int limit)
{
	if (!(value > 0.0))
		return 0.0;
	if (value >= limit)
		return limit;
	const int whole = static_cast<int>(value);
	return whole + (value > whole ? 1 : 0);
}

// The drawing library's transforms are 16.16 fixed point.
bool FitsFixed(double value)
{
	return std::fabs(value) < 32000.0;
}

// Restores a shared source image to the state every caller expects.
class CSourceSetup
{
public:
	CSourceSetup(pixman_image_t* image, const pixman_transform_t& transform, pixman_filter_t filter,
	             pixman_repeat_t repeat)
	    : m_Image(image)
	{
		pixman_image_set_transform(image, &transform);
		pixman_image_set_filter(image, filter, nullptr, 0);
		pixman_image_set_repeat(image, repeat);
	}
	~CSourceSetup()
	{
		pixman_image_set_transform(m_Image, nullptr);
		pixman_image_set_filter(m_Image, PIXMAN_FILTER_NEAREST, nullptr, 0);
		pixman_image_set_repeat(m_Image, PIXMAN_REPEAT_NONE);
	}
	CSourceSetup(const CSourceSetup&) = delete;
	CSourceSetup& operator=(const CSourceSetup&) = delete;

private:
	pixman_image_t* m_Image;
};

} // namespace

pixman_image_t* CCGPixelBacking::CreateSourceImage(ECGPixelFormat format, const void* data, int width,
                                                   int height, size_t bytesPerRow)
{
	uint32_t* bits = static_cast<uint32_t*>(const_cast<void*>(data));
	const int stride = static_cast<int>(bytesPerRow);
	switch (format)
	{
	case ECGPixelFormat::ARGB32Premultiplied:
		return pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, bits, stride);
	case ECGPixelFormat::XRGB1555:
		return pixman_image_create_bits(PIXMAN_x1r5g5b5, width, height, bits, stride);
	case ECGPixelFormat::Grey8:
	{
		pixman_image_t* image = pixman_image_create_bits(PIXMAN_g8, width, height, bits, stride);
		if (image != nullptr)
			pixman_image_set_indexed(image, &GreySourcePalette());
		return image;
	}
	}
	return nullptr;
}

const double* CCGPixelBacking::NewClipPixels(const CGDRect& deviceClip)
{
	if (!std::isfinite(deviceClip.x) || !std::isfinite(deviceClip.y) || !std::isfinite(deviceClip.width) ||
	    !std::isfinite(deviceClip.height))
		return nullptr;
	// The clip in the drawing library's device space, whose y grows downwards.
	const CGDRect clip = CGDRectMake(deviceClip.x, m_Height - deviceClip.y - deviceClip.height,
	                                 deviceClip.width, deviceClip.height);
	m_ClipPixels[0] = CeilWithin(clip.x - 0.5, m_Width);
	m_ClipPixels[1] = CeilWithin(clip.y - 0.5, m_Height);
	m_ClipPixels[2] = CeilWithin(clip.x + clip.width - 0.5, m_Width);
	m_ClipPixels[3] = CeilWithin(clip.y + clip.height - 0.5, m_Height);
	m_ClipPixelsFor = deviceClip;
	return m_ClipPixels;
}

void CCGPixelBacking::DrawPixels(const SCGState& state, pixman_image_t* source, int sourceX, int sourceY,
                                 int width, int height, const CGDTransform& pixelsToUser, bool interpolate)
{
	if (source == nullptr || width <= 0 || height <= 0 || !(state.alpha > 0.0))
		return;
	const double* clip = ClipPixels(state.clip);
	if (clip == nullptr)
		return;
	double x0 = clip[0], y0 = clip[1], x1 = clip[2], y1 = clip[3];

	// Source pixels to device space. Scales and translations (every draw of the surfaces) are composed
	// by hand: this is the path of every tile and bitmap copy.
	const CGDTransform& ctm = state.ctm;
	const bool scalesOnly = pixelsToUser.b == 0.0 && pixelsToUser.c == 0.0 && ctm.b == 0.0 && ctm.c == 0.0;
	if (scalesOnly && pixelsToUser.a * ctm.a == 1.0 && -(pixelsToUser.d * ctm.d) == 1.0)
	{
		const double tx = ctm.a * pixelsToUser.tx + ctm.tx;
		const double ty = m_Height - ctm.d * pixelsToUser.ty - ctm.ty;
		if (IsWhole(tx) && IsWhole(ty))
		{
			CompositeAt(state, source, sourceX, sourceY, width, height, tx, ty, clip);
			return;
		}
	}

	CGDTransform flip;
	flip.d = -1.0;
	flip.ty = m_Height;
	const CGDTransform toDevice = CGDTransformConcat(CGDTransformConcat(pixelsToUser, ctm), flip);
	CGDTransform toPixels;
	if (!CGDTransformIsFinite(toDevice) || !CGDTransformInvert(toDevice, toPixels))
		return;
	const CGDRect part = CGDTransformApplyToRect(toDevice, CGDRectMake(0.0, 0.0, width, height));
	if (!CGDRectIsFinite(part))
		return;
	const bool axisAligned = toDevice.b == 0.0 && toDevice.c == 0.0;
	if (axisAligned)
	{
		x0 = std::max(x0, std::ceil(part.x - 0.5));
		y0 = std::max(y0, std::ceil(part.y - 0.5));
		x1 = std::min(x1, std::ceil(part.x + part.width - 0.5));
		y1 = std::min(y1, std::ceil(part.y + part.height - 0.5));
	}
	else
	{
		x0 = std::max(x0, std::floor(part.x));
		y0 = std::max(y0, std::floor(part.y));
		x1 = std::min(x1, std::ceil(part.x + part.width));
		y1 = std::min(y1, std::ceil(part.y + part.height));
	}
	if (!(x1 > x0) || !(y1 > y0))
		return;
	const SArea area{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1)};

	// Sampling reads past the part's edges; a part smaller than its source is copied out first so that
	// its own edges are what gets extended.
	pixman_image_t* sampled = source;
	int offsetX = sourceX, offsetY = sourceY;
	if (sourceX != 0 || sourceY != 0 || width != pixman_image_get_width(source) ||
	    height != pixman_image_get_height(source))
	{
		sampled = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, nullptr, 0);
		if (sampled == nullptr)
			return;
		pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, sampled, sourceX, sourceY, 0, 0, 0, 0, width,
		                         height);
		offsetX = offsetY = 0;
	}
	// Destination pixel (x0 + i, y0 + j) samples toPixels(x0 + i + 0.5, y0 + j + 0.5) + offset.
	const double m[6] = {toPixels.a, toPixels.c, toPixels.a * x0 + toPixels.c * y0 + toPixels.tx + offsetX,
	                     toPixels.b, toPixels.d, toPixels.b * x0 + toPixels.d * y0 + toPixels.ty + offsetY};
	bool fits = true;
	for (double value : m)
		fits = fits && FitsFixed(value);
	if (fits)
	{
		pixman_transform_t transform;
		pixman_transform_init_identity(&transform);
		transform.matrix[0][0] = pixman_double_to_fixed(m[0]);
		transform.matrix[0][1] = pixman_double_to_fixed(m[1]);
		transform.matrix[0][2] = pixman_double_to_fixed(m[2]);
		transform.matrix[1][0] = pixman_double_to_fixed(m[3]);
		transform.matrix[1][1] = pixman_double_to_fixed(m[4]);
		transform.matrix[1][2] = pixman_double_to_fixed(m[5]);
		const CSourceSetup setup(sampled, transform,
		                         interpolate ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST,
		                         axisAligned ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE);
		Composite(state, sampled, area, 0, 0);
	}
	if (sampled != source)
		pixman_image_unref(sampled);
}

void CCGPixelBacking::Composite(const SCGState& state, pixman_image_t* source, const SArea& area, int sourceX,
                                int sourceY)
{
	pixman_image_t* target = m_ShadowImage;
	if (m_Format == ECGPixelFormat::ARGB32Premultiplied)
	{
		// 32-bit pixels are otherwise painted by the vector library only; the view made here goes
		// with the backing.
		if (m_RealImage == nullptr)
			m_RealImage = pixman_image_create_bits(PIXMAN_a8r8g8b8, m_Width, m_Height,
			                                       reinterpret_cast<uint32_t*>(m_Data),
			                                       static_cast<int>(m_BytesPerRow));
		target = m_RealImage;
	}
	if (target == nullptr)
		return;
	pixman_image_t* mask = nullptr;
	if (state.alpha < 1.0)
	{
		const pixman_color_t weight{0, 0, 0, static_cast<uint16_t>(std::lround(state.alpha * 65535.0))};
		mask = pixman_image_create_solid_fill(&weight);
		if (mask == nullptr)
			return;
	}
	if (m_Format != ECGPixelFormat::ARGB32Premultiplied)
		ShadowIn(area);
	pixman_image_composite32(PIXMAN_OP_OVER, source, mask, target, sourceX, sourceY, 0, 0, area.x0, area.y0,
	                         area.x1 - area.x0, area.y1 - area.y0);
	if (m_Format != ECGPixelFormat::ARGB32Premultiplied)
		ShadowOut(area);
	if (mask != nullptr)
		pixman_image_unref(mask);
}

} // namespace CoreGraphics
} // namespace StandIn
