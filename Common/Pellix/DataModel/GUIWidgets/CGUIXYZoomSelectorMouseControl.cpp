#include "Pellix/DataModel/GUIWidgets/CGUIXYZoomSelectorMouseControl.h"

#include "Pellix/DataModel/Controls/IParamViewer.h"
#include "Pellix/DataModel/GUIWidgets/CGUIXYZoomSelector.h"
#include "Pellix/DataModel/GUIWidgets/IndexFunctions.h"
#include "Pellix/Graphics/I2DSize.h"

#include <algorithm>

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{

// The band with both points inside, whichever way the pointer went from the anchor. The corner
// rectangle of a leftward or upward drag, normalised, would leave both points out.
Core::C2DRectangle BandBetween(const Core::C2DPoint& anchor, const Core::C2DPoint& point)
{
	return Core::C2DRectangle(Core::C2DPoint(std::min(anchor.x, point.x), std::min(anchor.y, point.y)),
	                          Core::C2DPoint(std::max(anchor.x, point.x), std::max(anchor.y, point.y)));
}

} // namespace

CGUIXYZoomSelectorMouseControl::CGUIXYZoomSelectorMouseControl(GUI::IMouseTarget* inner,
                                                               const Graphics::IConst2DSize& size,
                                                               Controls::IParamControl& xControl,
                                                               Controls::IParamControl& yControl,
                                                               CGUIXYZoomSelector& widget)
    : CMouseCoordinatesMouseControl(inner, size, xControl, yControl), m_Widget(&widget), m_Anchor(0, 0),
      m_Dragging(false)
{
}

Controls::IParamControl& CGUIXYZoomSelectorMouseControl::GetZoomControl(int index) const
{
	switch (index)
	{
	case 0:
		return m_Widget->GetXZoomControl();
	case 1:
		return m_Widget->GetYZoomControl();
	case 2:
		return m_Widget->GetXOffsetControl();
	default:
		return m_Widget->GetYOffsetControl();
	}
}

void CGUIXYZoomSelectorMouseControl::BeginZoomGestures(CEditGesture (&gestures)[kZoomControls])
{
	for (int index = 0; index < kZoomControls; ++index)
		gestures[index].Begin(GetZoomControl(index));
}

void CGUIXYZoomSelectorMouseControl::EndZoomGestures(CEditGesture (&gestures)[kZoomControls])
{
	for (CEditGesture& gesture : gestures)
		gesture.End();
}

void CGUIXYZoomSelectorMouseControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
	if (event.IsModifierDown(GUI::kModifierOption))
	{
		// Back to the whole view: every parameter in its own gesture, all started before any reset.
		CEditGesture resets[kZoomControls];
		BeginZoomGestures(resets);
		for (int index = 0; index < kZoomControls; ++index)
			GetZoomControl(index).ResetToDefault();
		EndZoomGestures(resets);
	}
	else
	{
		m_Dragging = true;
		m_Anchor = event.GetPosition();
		m_Widget->GetGraphics()->SetRectangle(Core::C2DRectangle(m_Anchor, m_Anchor));
		// Open until the release.
		BeginZoomGestures(m_DragGestures);
	}
	CMouseCoordinatesMouseControl::OnLeftButtonDown(event);
}

void CGUIXYZoomSelectorMouseControl::OnMouseDrag(const GUI::IMouseEvent& event)
{
	if (m_Dragging)
		m_Widget->GetGraphics()->SetRectangle(BandBetween(m_Anchor, event.GetPosition()));
	CMouseCoordinatesMouseControl::OnMouseMove(event);
}

void CGUIXYZoomSelectorMouseControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
	if (m_Dragging)
	{
		m_Dragging = false;
		const Core::C2DPoint size = GetSizeSource().GetSize();
		// A selector of one pixel or less on either axis has no view to zoom into.
		if (size.x > 1 && size.y > 1)
			ApplyZoom(event.GetPosition(), size);
		EndZoomGestures(m_DragGestures);
		m_Widget->GetGraphics()->SetRectangle(Core::C2DRectangle(event.GetPosition(), Core::C2DSize(0, 0)));
	}
	CMouseCoordinatesMouseControl::OnLeftButtonUp(event);
}

void CGUIXYZoomSelectorMouseControl::ApplyZoom(Core::C2DPoint release, const Core::C2DPoint& size)
{
	const float width = static_cast<float>(size.x);
	const float height = static_cast<float>(size.y);
	const Controls::IParamControl& xControl = GetXControl();
	const Controls::IParamControl& yControl = GetYControl();
	const float px = xControl.GetZoomPosition();
	const float zx = xControl.GetZoom();
	const float py = yControl.GetZoomPosition();
	const float zy = yControl.GetZoom();

	// The release is held to the pixels the whole range of each axis covers in the current view; y
	// grows upwards in the view and downwards on the screen. A skin's maximum zoom lets a factor reach
	// 1e30 or more, whose pixel products no int holds: they are held to the int range.
	const int32_t left = RoundPixelProduct((width - 1.0f) * (1.0f - zx) * px);
	const int32_t right = RoundPixelProduct(((1.0f - zx) * px + zx) * (width - 1.0f));
	release.x = std::min(std::max(release.x, left), right);
	const float top = (1.0f - zy) * (1.0f - py);
	const int32_t topPixel = RoundPixelProduct(top * (height - 1.0f));
	const int32_t bottomPixel = RoundPixelProduct((top + zy) * (height - 1.0f));
	release.y = std::min(std::max(release.y, topPixel), bottomPixel);

	const Core::C2DRectangle band = BandBetween(m_Anchor, release);
	m_Widget->GetGraphics()->SetRectangle(band);
	const double x0 = band.x;
	const double x1 = x0 + band.width;
	const double y0 = band.y;
	const double y1 = y0 + band.height;
	const float bandWidth = static_cast<float>(x1 - x0);
	const float bandHeight = static_cast<float>(y1 - y0);

	// A band of one pixel or less keeps that axis's factor.
	const float fx = bandWidth > 1.0f ? width / bandWidth : 1.0f;
	const float fy = bandHeight > 1.0f ? height / bandHeight : 1.0f;
	// Through the parameters, whose ranges may cap the factors: the offsets use what they kept.
	ICaptureParam& xZoom = m_Widget->GetXZoomControl().GetParam();
	ICaptureParam& yZoom = m_Widget->GetYZoomControl().GetParam();
	xZoom.SetValue(zx * fx);
	yZoom.SetValue(zy * fy);
	const double newZx = xZoom.GetValue();
	const double newZy = yZoom.GetValue();

	// The band's centre, as a position of the whole range, becomes the centre of the new view: a view
	// position p through zoom z and offset q is the whole-range position (p + (z - 1) q) / z.
	if (newZx != 1.0)
	{
		const double centre = (x0 + x1) * 0.5;
		const double whole = (static_cast<double>((zx - 1.0f) * px) + centre / (width - 1.0f)) / zx;
		m_Widget->GetXOffsetControl().GetParam().SetValue(
		    static_cast<float>((whole * newZx - 0.5) / (newZx - 1.0)));
	}
	if (newZy != 1.0)
	{
		const double centre = (y0 + y1) * 0.5;
		const float view = static_cast<float>(1.0 + centre / (1.0 - height));
		const double whole = (static_cast<double>((zy - 1.0f) * py) + view) / zy;
		m_Widget->GetYOffsetControl().GetParam().SetValue(
		    static_cast<float>((whole * newZy - 0.5) / (newZy - 1.0)));
	}
}

void CGUIXYZoomSelectorMouseControl::OnRightButtonDown(const GUI::IMouseEvent& event)
{
	BeginZoomGestures(m_ResetGestures);
	CMouseCoordinatesMouseControl::OnRightButtonDown(event);
}

void CGUIXYZoomSelectorMouseControl::OnRightButtonUp(const GUI::IMouseEvent& event)
{
	for (int index = 0; index < kZoomControls; ++index)
		GetZoomControl(index).ResetToDefault();
	EndZoomGestures(m_ResetGestures);
	CMouseCoordinatesMouseControl::OnRightButtonUp(event);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
