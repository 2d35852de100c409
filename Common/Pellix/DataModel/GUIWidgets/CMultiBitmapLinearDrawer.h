// The course of the linear meter and the slider: two full-length image sets, one of the empty course
// and one of the filled course, cut at the position and pasted side by side along a horizontal
// course (filled from the left) or a vertical one (filled from the bottom), with fixed margins before
// and after the course. Every piece shows the pixels of its set that lie under it.
#pragma once

#include "Pellix/Graphics/C2DGraphicsBase.h"
#include "Pellix/Graphics/CImageCatalog.h"

#include <cstdint>

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

class CMultiBitmapLinearDrawer : public Graphics::C2DGraphicsBase
{
public:
	// Vertical, empty, without margins; both sets without entries.
	CMultiBitmapLinearDrawer() = default;

	// Each setter invalidates the whole course on a real change only.
	void SetHorizontal(bool horizontal);
	// The sets swap their roles: the filled image grows from the far end.
	void SetReverse(bool reverse);
	// The entry of both sets that is drawn.
	void SetImageIndex(int32_t index);
	// Pixels before the course: at the left, or at the bottom of a vertical course. Margins come from
	// skins: negative ones count as 0.
	void SetMarginBefore(int32_t margin);
	// Pixels after the course: at the right, or at the top.
	void SetMarginAfter(int32_t margin);
	// Held to [0, 1]; NaN is ignored.
	void SetPosition(float position);

	bool IsHorizontal() const { return m_Horizontal; }
	bool IsReverse() const { return m_Reverse; }
	int32_t GetImageIndex() const { return m_ImageIndex; }
	int32_t GetMarginBefore() const { return m_MarginBefore; }
	int32_t GetMarginAfter() const { return m_MarginAfter; }
	float GetPosition() const { return m_Position; }
	// The size along the course minus both margins; negative when the margins do not fit.
	int64_t GetCourseLength() const;

	// The largest width and the largest height over both sets.
	void FitSizeToImages();

	// The region is not used: the pieces cover the whole course. Margins that do not fit draw
	// nothing.
	void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const override;
	// Against the filled set up to the filled length of the current empty image, the empty set
	// beyond; reverse and margins are not considered.
	bool HitTest(const Core::C2DPoint& point) const override;
	// A missing or transparent current image in either set, or margins that do not fit.
	bool IsTransparent() const override;

	// One entry per widget look, filled by the skin.
	Graphics::CDynamicImageCatalog emptySet;
	Graphics::CDynamicImageCatalog filledSet;

private:
	float m_Position = 0.0f;
	int32_t m_ImageIndex = 0;
	bool m_Reverse = false;
	bool m_Horizontal = false;
	int32_t m_MarginBefore = 0;
	int32_t m_MarginAfter = 0;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
