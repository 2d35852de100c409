#include "Pellix/DataModel/GUIWidgets/CGUIRuler.h"

#include "Pellix/DataModel/GUIWidgets/ScaleFunctions.h"
#include "Pellix/Graphics/IDrawSurface.h"
#include "Pellix/Layout/LayoutArithmetic.h"

#include <algorithm>
#include <cmath>

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{

using Core::C2DPoint;

// Moves the surface origin from one label's top-left corner to the next one's. The corners are
// kept in 64 bits and each move saturated, so that a label far off the widget (an origin that the
// axis maps far outside it) leaves the origin off the widget instead of wrapping around.
class CLabelCursor
{
public:
	explicit CLabelCursor(Graphics::IDrawSurface& surface) : m_Surface(surface) {}

	void MoveTo(int64_t x, int64_t y)
	{
		const int32_t dx = Layout::SaturateToInt(x - m_X);
		const int32_t dy = Layout::SaturateToInt(y - m_Y);
		m_Surface.TranslateOrigin(C2DPoint(dx, dy));
		m_X += dx;
		m_Y += dy;
	}

private:
	Graphics::IDrawSurface& m_Surface;
	int64_t m_X = 0;
	int64_t m_Y = 0;
};

} // namespace

CGUIRulerGraphics::CGUIRulerGraphics(const Controls::IParamViewerConfig& axis)
    : m_Axis(&axis), m_LabelText(m_LabelParam), m_LabelDrawer(m_LabelText),
      m_ConfigCommand(this, &CGUIRulerGraphics::OnConfigChanged), m_MeasureBitmap(C2DPoint(2, 2), 32),
      m_MeasureSurface(m_MeasureBitmap.CreateDrawSurface())
{
	m_LabelDrawer.SetTransparentBackground(true);
	m_LabelDrawer.SetAutoWidthAndHeight(false);
	m_Axis->GetConfigChangedEvent().AddListener(&m_ConfigCommand);
}

CGUIRulerGraphics::~CGUIRulerGraphics()
{
	m_Axis->GetConfigChangedEvent().RemoveListener(&m_ConfigCommand);
}

void CGUIRulerGraphics::SetVertical(int vertical)
{
	if (vertical == m_Vertical)
		return;
	m_Vertical = vertical;
	InvalidateAll();
}

void CGUIRulerGraphics::SetMargin(int margin)
{
	if (margin == m_Margin)
		return;
	m_Margin = margin;
	InvalidateAll();
}

void CGUIRulerGraphics::SetCentered(bool centered)
{
	if (centered == m_Centered)
		return;
	m_Centered = centered;
	InvalidateAll();
}

void CGUIRulerGraphics::SetFont(const Graphics::IFont& font)
{
	m_LabelDrawer.SetFont(font);
	m_Measured.clear();
	InvalidateAll();
}

void CGUIRulerGraphics::SetColor(const Graphics::CColor& color)
{
	if (color == m_LabelDrawer.GetTextColor())
		return;
	m_LabelDrawer.SetTextColor(color);
	InvalidateAll();
}

void CGUIRulerGraphics::MeasureLabel() const
{
	// Without a surface of its own the drawer measures on one made for the call.
	m_LabelDrawer.SetSize(m_LabelDrawer.ComputeTextSize(0, m_MeasureSurface.get()));
}

void CGUIRulerGraphics::MeasureLabel(size_t index) const
{
	const char* text = m_LabelText.GetValue();
	if (index < m_Measured.size() && m_Measured[index].text == text)
	{
		m_LabelDrawer.SetSize(m_Measured[index].size);
		return;
	}
	MeasureLabel();
	if (index >= m_Measured.size())
		m_Measured.resize(index + 1);
	m_Measured[index].text = text;
	m_Measured[index].size = m_LabelDrawer.GetSize();
}

void CGUIRulerGraphics::UpdateSize()
{
	MeasureLabel();
	const int32_t height = m_LabelDrawer.GetSize().y;
	if (height != 0)
		SetSize(C2DPoint(GetSize().x, height));
}

void CGUIRulerGraphics::OnConfigChanged()
{
	InvalidateAll();
}

void CGUIRulerGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) const
{
	surface.SetTransparentTextBackground(true);
	const C2DPoint size = GetSize();
	const bool vertical = m_Vertical != 0;
	// A continuous axis has a label per pixel of the width, on a vertical ruler too.
	float count = m_Axis->GetZoomedStepsCount();
	if (count == -1.0f || std::isnan(count))
		count = static_cast<float>(size.x);
	if (!(count > 1.0f))
		return;
	m_LabelParam.GetParamInfo().CopyFrom(m_Axis->GetParamInfo());

	const float interval = 1.0f / (count - 1.0f);
	const int64_t margin = std::max(m_Margin, 0);
	const int64_t extent = vertical ? size.y : size.x;
	const float length = static_cast<float>(Layout::SaturateToInt(extent - 1 - 2 * margin));
	const float origin = m_Axis->GetDefaultPosition(false);
	const auto anchor = [length](float position) { return int64_t{ScalePixel(position * length)}; };

	CLabelCursor cursor(surface);
	// The label of the value last set, measured, at the position.
	const auto drawLabel = [&](float position)
	{
		const C2DPoint text = m_LabelDrawer.GetSize();
		if (vertical)
			cursor.MoveTo(int64_t{size.x} - 1 - text.x, int64_t{size.y} - margin - anchor(position));
		else
			cursor.MoveTo(anchor(position) + margin - (m_Centered ? text.x / 2 : 0), 0);
		m_LabelDrawer.Draw(surface, nullptr);
	};

	// The origin's text is rebuilt even when its value did not change: the info copied above may
	// have changed how it reads.
	m_LabelParam.SetValue(m_Axis->PositionToValue(origin));
	m_LabelText.Update();
	size_t label = 0;
	MeasureLabel(label++);
	if (vertical && m_Centered)
		surface.TranslateOrigin(C2DPoint(0, -(m_LabelDrawer.GetSize().y / 2)));
	drawLabel(origin);

	// Labels up to half an interval past either end of the scale, which show the end value.
	const float low = -interval / 2.0f;
	const float high = 1.0f + interval / 2.0f;
	for (int sign : {1, -1})
	{
		const auto position = [origin, interval, sign](int64_t k)
		{ return origin + static_cast<float>(sign * k) * interval; };
		WalkScale(
		    [&position, low, high, sign](int64_t k)
		    {
			    const float p = position(k);
			    if (sign > 0 ? p < low : p > high)
				    return kBeforeScale;
			    return (sign > 0 ? p <= high : p >= low) ? kOnScale : kPastScale;
		    },
		    [&position, &anchor](int64_t k) { return anchor(position(k)); },
		    [&](int64_t k)
		    {
			    const float p = position(k);
			    m_LabelParam.SetValue(m_Axis->PositionToValue(p));
			    MeasureLabel(label++);
			    drawLabel(p);
		    },
		    extent + 1);
	}
}

bool CGUIRulerGraphics::HitTest(const C2DPoint&) const
{
	return true;
}

CGUIRuler::CGUIRuler(const Objects::IConstParamInfo& info) : m_Config(info), m_Painter(m_Config)
{
	ConnectGraphics();
	SetMouseSensitive(false);
}

CGUIRuler::~CGUIRuler()
{
	DisconnectGraphics();
}

CGUICurveRuler::CGUICurveRuler(const IConstCaptureCurve& curve, bool yAxis)
    : m_Viewer(curve), m_Painter(yAxis ? m_Viewer.GetYAxisConfig() : m_Viewer.GetXAxisConfig())
{
	m_Painter.SetVertical(yAxis ? 1 : 0);
	SetMouseSensitive(false);
	ConnectGraphics();
}

CGUICurveRuler::~CGUICurveRuler()
{
	DisconnectGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
