#include "Pellix/DataModel/GUIWidgets/CGUIColorScaleViewer.h"

#include "Pellix/DataModel/GUIWidgets/IndexFunctions.h"
#include "Pellix/Graphics/IDrawSurface.h"

#include <algorithm>

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

CColorScaleGraphics::CColorScaleGraphics(const Controls::IParamViewerConfig& config)
    : m_ConfigCommand(this, &CColorScaleGraphics::OnConfigChanged), m_Config(&config),
      m_Strip(Core::C2DPoint(0, 0), 32)
{
	m_Config->GetConfigChangedEvent().AddListener(&m_ConfigCommand);
}

CColorScaleGraphics::~CColorScaleGraphics()
{
	m_Config->GetConfigChangedEvent().RemoveListener(&m_ConfigCommand);
}

void CColorScaleGraphics::SetLowColor(const Graphics::CColor& color)
{
	m_Gradient.SetStartColor(color);
	InvalidateAll();
}

void CColorScaleGraphics::SetHighColor(const Graphics::CColor& color)
{
	m_Gradient.SetEndColor(color);
	InvalidateAll();
}

void CColorScaleGraphics::SetOrientation(int orientation)
{
	if (orientation == m_Orientation)
		return;
	m_Orientation = orientation;
	InvalidateAll();
}

void CColorScaleGraphics::OnConfigChanged()
{
	InvalidateAll();
}

void CColorScaleGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) const
{
	const Core::C2DPoint size = GetSize();
	surface.ClipToRectangle(Core::C2DRectangle(0, 0, size.x, size.y));
	const bool vertical = m_Orientation != 0;
	const int32_t extent = vertical ? size.y : size.x;
	int32_t count = extent;
	const float steps = m_Config->GetZoomedStepsCount();
	if (steps != -1.0f)
		count = RoundPixelProduct(steps);
	count = std::min(count, kMaxColorScalePixels);
	// A single pixel has no gradient to show; drawing the strip then would show an earlier draw's
	// pixels.
	if (count < 2)
		return;

	// At least the widget's extent, so that a change of the step count rarely regrows the strip.
	const int32_t length = std::max(count, std::min(extent, kMaxColorScalePixels));
	const Core::C2DPoint held = m_Strip.GetSize();
	if (vertical ? held.y < length : held.x < length)
		m_Strip.Resize(vertical ? Core::C2DPoint(1, length) : Core::C2DPoint(length, 1));
	uint32_t* pixels = static_cast<uint32_t*>(m_Strip.GetBits());
	if (pixels == nullptr)
		return;
	const size_t stride = vertical ? static_cast<size_t>(m_Strip.GetSize().x) : 1u;

	const Objects::IConstParamInfo& info = m_Config->GetParamInfo();
	const double min = info.GetMin();
	const double range = static_cast<double>(info.GetMax()) - min;
	const float last = static_cast<float>(count - 1);
	for (int32_t i = 0; i < count; ++i)
	{
		// From the index, so that the ends fall exactly on the minimum's and the maximum's positions;
		// a vertical strip starts at the top, with the maximum.
		const float position = static_cast<float>(vertical ? count - 1 - i : i) / last;
		const double offset = static_cast<double>(m_Config->PositionToValue(position)) - min;
		const float t = static_cast<float>(range != 0.0 ? offset / range : offset);
		Graphics::CColor color;
		m_Gradient.GetColorAt(color, t);
		pixels[static_cast<size_t>(i) * stride] =
		    0xFF000000u | (uint32_t{color.r} << 16) | (uint32_t{color.g} << 8) | uint32_t{color.b};
	}
	surface.DrawBitmapStretched(
	    m_Strip, vertical ? Core::C2DRectangle(0, 0, 1, count) : Core::C2DRectangle(0, 0, count, 1),
	    Core::C2DRectangle(0, 0, size.x, size.y));
}

bool CColorScaleGraphics::HitTest(const Core::C2DPoint&) const
{
	return true;
}

CGUIColorScaleViewer::CGUIColorScaleViewer(const Objects::IConstParamInfo& info)
    : m_Config(info), m_Painter(m_Config)
{
	ConnectGraphics();
	SetMouseSensitive(false);
}

CGUIColorScaleViewer::~CGUIColorScaleViewer()
{
	DisconnectGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
