#include "Pellix/DataModel/GUIWidgets/TGUISkinParamLinearMeterGraphics.h"

#include "Pellix/DataModel/GUIWidgets/IndexFunctions.h"
#include "Pellix/Graphics/IDrawSurface.h"
#include "Pellix/Layout/LayoutArithmetic.h"

#include <algorithm>

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

using Layout::SaturateToInt;

namespace
{

// A centre of -1 is the middle of the extent, by integer division toward zero: an empty extent gives
// (0 - 1) / 2 = 0.
int64_t ResolveCenter(int32_t center, int32_t extent)
{
	return center == -1 ? (int64_t{extent} - 1) / 2 : center;
}

// Margins, centres and thumb sizes come from skins, so every formula runs in 64 bits and saturates.
Core::C2DPoint SaturatedPoint(int64_t x, int64_t y)
{
	return Core::C2DPoint(SaturateToInt(x), SaturateToInt(y));
}

// Pixels of the thumb beyond the course at each end, when the thumb has a size along the course.
int64_t ThumbOverhang(int64_t thumbLength, int64_t thumbCenter, int64_t marginToward, int64_t marginAway)
{
	if (thumbLength == 0)
		return 0;
	return std::max<int64_t>(thumbCenter - marginToward, 0) +
	       std::max<int64_t>(thumbLength - 1 - thumbCenter - marginAway, 0);
}

} // namespace

template <class TState, int N, class TWidgetState>
struct TGUISkinParamLinearMeterGraphics<TState, N, TWidgetState>::SLayout
{
	bool horizontal;
	float position;
	int64_t m1, m2;
	int64_t cw, ch;
	int64_t tw, th;
	int64_t ccx, ccy;
	int64_t tcx, tcy;
};

template <class TState, int N, class TWidgetState>
TGUISkinParamLinearMeterGraphics<TState, N, TWidgetState>::TGUISkinParamLinearMeterGraphics(
    Controls::IParamViewer& viewer, const Core::TIConstValue<TWidgetState>& widgetState)
    : m_Viewer(&viewer), m_WidgetState(&widgetState),
      m_PositionCommand(this, &TGUISkinParamLinearMeterGraphics::OnPositionChanged),
      m_StateCommand(this, &TGUISkinParamLinearMeterGraphics::OnStateChanged)
{
	m_Course.emptySet.SetCount(N);
	m_Course.filledSet.SetCount(N);
	m_Thumb.catalog.SetCount(N);
	m_Viewer->GetPositionChangedEvent().AddListener(&m_PositionCommand);
	m_Viewer->GetReverseChangedEvent().AddListener(&m_PositionCommand);
	m_WidgetState->GetValueChangedEvent().AddListener(&m_StateCommand);
}

template <class TState, int N, class TWidgetState>
TGUISkinParamLinearMeterGraphics<TState, N, TWidgetState>::~TGUISkinParamLinearMeterGraphics()
{
	m_Viewer->GetPositionChangedEvent().RemoveListener(&m_PositionCommand);
	m_Viewer->GetReverseChangedEvent().RemoveListener(&m_PositionCommand);
	m_WidgetState->GetValueChangedEvent().RemoveListener(&m_StateCommand);
}

template <class TState, int N, class TWidgetState>
void TGUISkinParamLinearMeterGraphics<TState, N, TWidgetState>::OnPositionChanged()
{
	m_Course.SetPosition(m_Viewer->GetPosition());
	m_Course.SetReverse(m_Viewer->IsReverse());
	InvalidateAll();
}

template <class TState, int N, class TWidgetState>
void TGUISkinParamLinearMeterGraphics<TState, N, TWidgetState>::OnStateChanged()
{
	const int32_t index = static_cast<int32_t>(GetStateImageIndex(m_WidgetState->GetValue()));
	m_Course.SetImageIndex(index);
	m_Thumb.SetImageIndex(index);
	InvalidateAll();
}

template <class TState, int N, class TWidgetState>
typename TGUISkinParamLinearMeterGraphics<TState, N, TWidgetState>::SLayout
TGUISkinParamLinearMeterGraphics<TState, N, TWidgetState>::GetLayout() const
{
	const Core::C2DPoint course = m_Course.GetSize();
	const Core::C2DPoint thumb = m_Thumb.GetMaxImageSize();
	SLayout layout;
	layout.horizontal = m_Course.IsHorizontal();
	layout.position = m_Course.GetPosition();
	layout.m1 = m_Course.GetMarginBefore();
	layout.m2 = m_Course.GetMarginAfter();
	layout.cw = course.x;
	layout.ch = course.y;
	layout.tw = thumb.x;
	layout.th = thumb.y;
	layout.ccx = ResolveCenter(m_CourseCenter.x, course.x);
	layout.ccy = ResolveCenter(m_CourseCenter.y, course.y);
	layout.tcx = ResolveCenter(m_ThumbCenter.x, thumb.x);
	layout.tcy = ResolveCenter(m_ThumbCenter.y, thumb.y);
	return layout;
}

template <class TState, int N, class TWidgetState>
int64_t TGUISkinParamLinearMeterGraphics<TState, N, TWidgetState>::GetCourseX(const SLayout& l)
{
	return l.horizontal ? std::max<int64_t>(l.tcx - l.m1, 0) : std::max(l.tcx, l.ccx) - l.ccx;
}

template <class TState, int N, class TWidgetState>
int64_t TGUISkinParamLinearMeterGraphics<TState, N, TWidgetState>::GetCourseY(const SLayout& l)
{
	return l.horizontal ? std::max(l.tcy, l.ccy) - l.ccy : std::max<int64_t>(l.tcy - l.m2, 0);
}

template <class TState, int N, class TWidgetState>
Core::C2DPoint TGUISkinParamLinearMeterGraphics<TState, N, TWidgetState>::GetPreferredSize() const
{
	const SLayout l = GetLayout();
	if (l.horizontal)
		return SaturatedPoint(l.cw + ThumbOverhang(l.tw, l.tcx, l.m1, l.m2),
		                      std::max(l.th - l.tcy, l.ch - l.ccy) + std::max(l.tcy, l.ccy));
	// The margin before is the bottom one, yet it is counted against the thumb's upper part here
	// while the course's position counts the top margin: skins are laid out by this size.
	return SaturatedPoint(std::max(l.tw - l.tcx, l.cw - l.ccx) + std::max(l.tcx, l.ccx),
	                      l.ch + ThumbOverhang(l.th, l.tcy, l.m1, l.m2));
}

template <class TState, int N, class TWidgetState>
Core::C2DPoint TGUISkinParamLinearMeterGraphics<TState, N, TWidgetState>::GetCoursePosition() const
{
	const SLayout l = GetLayout();
	return SaturatedPoint(GetCourseX(l), GetCourseY(l));
}

template <class TState, int N, class TWidgetState>
Core::C2DPoint TGUISkinParamLinearMeterGraphics<TState, N, TWidgetState>::GetThumbPosition() const
{
	const SLayout l = GetLayout();
	// The thumb's centre travels from the first pixel after the margin before to the last pixel
	// before the margin after; margins that do not fit leave it no travel rather than a backward one.
	if (l.horizontal)
	{
		const int64_t travel = std::max<int64_t>(l.cw - l.m1 - l.m2 - 1, 0);
		return SaturatedPoint(GetCourseX(l) + l.m1 - l.tcx +
		                          RoundPixelProduct(static_cast<float>(travel) * l.position),
		                      std::max(l.ccy, l.tcy) - l.tcy);
	}
	const int64_t travel = std::max<int64_t>(l.ch - l.m2 - l.m1 - 1, 0);
	return SaturatedPoint(std::max(l.ccx, l.tcx) - l.tcx,
	                      GetCourseY(l) + l.m2 - l.tcy +
	                          RoundPixelProduct(static_cast<float>(travel) * (1.0f - l.position)));
}

template <class TState, int N, class TWidgetState>
void TGUISkinParamLinearMeterGraphics<TState, N, TWidgetState>::SetSize(const Core::C2DPoint& size)
{
	// Compared once the sides are held, so that a negative size asked for twice fires once.
	const Core::C2DPoint held(std::max(size.x, 0), std::max(size.y, 0));
	if (held != GetSize())
		C2DGraphicsBase::SetSize(held);

	const SLayout l = GetLayout();
	const Core::C2DPoint thumb = m_Thumb.GetSize();
	Core::C2DPoint course = m_Course.GetSize();
	if (l.horizontal)
		course.x = SaturateToInt(std::max<int64_t>(held.x - ThumbOverhang(thumb.x, l.tcx, l.m1, l.m2), 0));
	else
		course.y = SaturateToInt(std::max<int64_t>(held.y - ThumbOverhang(thumb.y, l.tcy, l.m1, l.m2), 0));
	if (course != m_Course.GetSize())
		m_Course.SetSize(course);
}

template <class TState, int N, class TWidgetState>
void TGUISkinParamLinearMeterGraphics<TState, N, TWidgetState>::Draw(Graphics::IDrawSurface& surface,
                                                                     const Graphics::ISimple2DRegion*) const
{
	// The course covers itself whole whatever the update region, so no region is handed on.
	const Core::C2DPoint course = GetCoursePosition();
	surface.TranslateOrigin(course);
	m_Course.Draw(surface, nullptr);
	surface.TranslateOrigin(SaturatedPoint(-int64_t{course.x}, -int64_t{course.y}));

	const Core::C2DPoint thumb = GetThumbPosition();
	surface.TranslateOrigin(thumb);
	m_Thumb.Draw(surface, nullptr);
	surface.TranslateOrigin(SaturatedPoint(-int64_t{thumb.x}, -int64_t{thumb.y}));
}

template <class TState, int N, class TWidgetState>
bool TGUISkinParamLinearMeterGraphics<TState, N, TWidgetState>::HitTest(const Core::C2DPoint& point) const
{
	const Core::C2DPoint course = GetCoursePosition();
	if (m_Course.HitTest(SaturatedPoint(int64_t{point.x} - course.x, int64_t{point.y} - course.y)))
		return true;
	const Core::C2DPoint thumb = GetThumbPosition();
	return m_Thumb.HitTest(SaturatedPoint(int64_t{point.x} - thumb.x, int64_t{point.y} - thumb.y));
}

template <class TState, int N, class TWidgetState>
bool TGUISkinParamLinearMeterGraphics<TState, N, TWidgetState>::IsTransparent() const
{
	const Core::C2DPoint course = m_Course.GetSize();
	const Core::C2DPoint preferred = GetPreferredSize();
	const Core::C2DPoint size = GetSize();
	// A painter sized beyond its course by the skin shows what lies beneath there too.
	return m_Course.IsTransparent() || std::max(preferred.x, size.x) > course.x ||
	       std::max(preferred.y, size.y) > course.y;
}

template class TGUISkinParamLinearMeterGraphics<InactiveWidget::EStateValue, 2,
                                                GUI::IWidgetBase::EWidgetState>;
template class TGUISkinParamLinearMeterGraphics<GUI::IWidgetBase::EWidgetState, 4,
                                                GUI::IWidgetBase::EWidgetState>;

InactiveWidget::EStateValue
CGUIImageParamLinearMeterGraphics::GetStateImageIndex(GUI::IWidgetBase::EWidgetState state) const
{
	return state == GUI::IWidgetBase::Disabled ? InactiveWidget::Inactive : InactiveWidget::Active;
}

GUI::IWidgetBase::EWidgetState
CSkinParamLinearSliderGraphics::GetStateImageIndex(GUI::IWidgetBase::EWidgetState state) const
{
	return state;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
