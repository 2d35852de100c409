/*
 * Draws a run of glyphs from a scaled font, with an optional underline, between Begin and End.
 * Glyph origins are mapped into user space and tested against Begin's guard box, so only nearby
 * glyphs reach the drawing library. The font's face, matrix and options are copied onto the
 * context, with anti-aliasing set from the state.
 */
#include "StandIn/CoreGraphics/CGPixelBacking.h"

#include <cmath>
#include <new>
#include <vector>

namespace StandIn
{
namespace CoreGraphics
{

void CCGPixelBacking::ShowGlyphs(const SCGState& state, const CGDTransform& textToUser, cairo_scaled_font_t* font,
                                 const cairo_glyph_t* glyphs, size_t count, const double (&color)[4],
                                 const CGDRect* underline)
{
	// A null glyph array is accepted only with count 0, which can still draw an underline.
	if (font == nullptr || (glyphs == nullptr && count != 0) || !CGDTransformIsFinite(textToUser))
		return;
	CGDRect guard;
	if (!Begin(state, guard))
		return;
	cairo_font_extents_t extents;
	cairo_scaled_font_extents(font, &extents);
	// Only glyphs whose origin lies within a few em of the visible box are drawn: text that runs far
	// off-screen costs nothing and never reaches the drawing library's fixed-point limits.
	const double reach = 2.0 * (std::fabs(extents.height) + std::fabs(extents.max_x_advance)) + 1.0;
	std::vector<cairo_glyph_t> visible;
	visible.reserve(count);
	for (size_t i = 0; i < count; ++i)
	{
		// Glyph y is negated because glyph space grows downwards while textToUser expects y-up
		// text space.
		const CGDPoint origin = CGDTransformApply(textToUser, CGDPoint{glyphs[i].x, -glyphs[i].y});
		// Summing both mapped axis lengths widens the margin for rotated or sheared text too;
		// below 1 the scale is held at 1.
		const double scale = std::hypot(textToUser.a, textToUser.b) + std::hypot(textToUser.c, textToUser.d);
		const double margin = reach * (scale > 1.0 ? scale : 1.0);
		if (origin.x >= guard.x - margin && origin.x <= guard.x + guard.width + margin &&
		    origin.y >= guard.y - margin && origin.y <= guard.y + guard.height + margin)
			visible.push_back(glyphs[i]);
	}

	cairo_matrix_t matrix;
	cairo_matrix_init(&matrix, textToUser.a, textToUser.b, textToUser.c, textToUser.d, textToUser.tx, textToUser.ty);
	// This composes with the device matrix Begin set, so the context then works in text space, and
	// the y flip turns it into y-down glyph space.
	cairo_transform(m_Cairo, &matrix);
	cairo_scale(m_Cairo, 1.0, -1.0);
	// The source is set outside the glyph branch so that the underline uses it too.
	cairo_set_source_rgba(m_Cairo, color[0], color[1], color[2], color[3] * state.alpha);
	if (!visible.empty())
	{
		cairo_set_font_face(m_Cairo, cairo_scaled_font_get_font_face(font));
		cairo_matrix_t fontMatrix;
		cairo_scaled_font_get_font_matrix(font, &fontMatrix);
		cairo_set_font_matrix(m_Cairo, &fontMatrix);
		cairo_font_options_t* options = cairo_font_options_create();
		cairo_scaled_font_get_font_options(font, options);
		cairo_font_options_set_antialias(options, state.antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
		cairo_set_font_options(m_Cairo, options);
		cairo_font_options_destroy(options);
		cairo_show_glyphs(m_Cairo, visible.data(), static_cast<int>(visible.size()));
	}
	if (underline != nullptr && CGDRectIsFinite(*underline))
	{
		// Cut to the visible box, taken into text space, for the same reason as the glyphs.
		CGDTransform userToText;
		// A text matrix that cannot be inverted gives an empty rectangle, so no underline is
		// drawn.
		const CGDRect cut = CGDTransformInvert(textToUser, userToText)
		                        ? CGDRectIntersection(CGDRectStandardize(*underline),
		                                              CGDTransformApplyToRect(userToText, guard))
		                        : CGDRect();
		if (!CGDRectIsEmpty(cut) && CGDRectIsFinite(cut))
		{
			// The underline is in y-up text space while the context is now y-down, so its top edge
			// y + height is negated.
			cairo_rectangle(m_Cairo, cut.x, -(cut.y + cut.height), cut.width, cut.height);
			cairo_fill(m_Cairo);
		}
	}
	End();
}

} // namespace CoreGraphics
} // namespace StandIn
