#include "Pellix/DataModel/GUIWidgets/CGUISurfaceColorMap.h"

#include "Pellix/DataModel/Controls/CParamViewerConfig.h"
#include "Pellix/DataModel/GUIWidgets/PlotFunctions.h"
#include "Pellix/Graphics/IDrawSurface.h"
#include "Pellix/Math/IBinaryFunction.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{

// The value of each of count positions spread evenly from 0 to 1 along the axis; the positions come
// from their indices, so the last one lies at 1.
void MapPositions(const Controls::IParamViewerConfig& axis, int32_t count, std::vector<float>& values)
{
	if (values.size() < static_cast<size_t>(count))
		values.resize(static_cast<size_t>(count));
	const float step = 1.0f / static_cast<float>(count - 1);
	for (int32_t i = 0; i < count; ++i)
		values[static_cast<size_t>(i)] = axis.PositionToValue(static_cast<float>(i) * step);
}

// Samples along one axis: one per step of a stepped axis (its zoomed count + 0.5, truncated), else
// the extent times the rate, truncated; never more than the limit.
int32_t SampleCount(float zoomedSteps, int32_t extent, float rate)
{
	const float samples = zoomedSteps != -1.0f ? zoomedSteps + 0.5f : static_cast<float>(extent) * rate;
	if (!(samples >= 1.0f))
		return 0;
	if (samples >= static_cast<float>(kMaxColorMapSamples))
		return kMaxColorMapSamples;
	return static_cast<int32_t>(samples);
}

// Rows of a column are sampled in blocks of this many.
constexpr int32_t kBlock = 64;

// Z positions of a block of values, clamped.
void MapBlock(const Controls::CParamViewerConfig& zAxis, float* z, int32_t count)
{
	zAxis.ValuesToPositions(z, z, count, true);
}
void MapBlock(const Controls::IParamViewerConfig& zAxis, float* z, int32_t count)
{
	for (int32_t k = 0; k < count; ++k)
		z[k] = zAxis.ValueToPosition(z[k], true);
}

// Fills the buffer's columns × rows samples: the function at each column's and row's values, its Z
// position and the gradient's colour there, column by column and row by row. Y grows upwards: the
// first row sampled is the bottom row. The function is evaluated a block of rows at a time, then the
// block's Z positions and colours are worked out, which keeps the mapping's arithmetic out of the
// evaluations' way.
template <class TAxis>
void FillSamples(const Math::IBinaryFunction& function, const TAxis& zAxis,
                 const Graphics::CHSVColorGradient& gradient, const std::vector<float>& columnValues,
                 const std::vector<float>& rowValues, int32_t columns, int32_t rows, uint32_t* pixels,
                 int32_t stride)
{
	float z[kBlock];
	for (int32_t i = 0; i < columns; ++i)
	{
		const float x = columnValues[static_cast<size_t>(i)];
		for (int32_t first = 0; first < rows; first += kBlock)
		{
			const int32_t block = rows - first < kBlock ? rows - first : kBlock;
			for (int32_t k = 0; k < block; ++k)
				z[k] = function.Evaluate(x, rowValues[static_cast<size_t>(first + k)]);
			MapBlock(zAxis, z, block);
			for (int32_t k = 0; k < block; ++k)
			{
				Graphics::CColor color;
				gradient.GetColorAt(color, z[k]);
				const size_t row = static_cast<size_t>(rows - 1 - (first + k));
				pixels[row * static_cast<size_t>(stride) + static_cast<size_t>(i)] =
				    0xFF000000u | (uint32_t{color.r} << 16) | (uint32_t{color.g} << 8) | uint32_t{color.b};
			}
		}
	}
}

} // namespace

CGUISurfaceColorMapDrawer::CGUISurfaceColorMapDrawer(Controls::ISurfaceViewer& viewer)
    : m_Viewer(&viewer), m_LowColor(0, 0, 0), m_HighColor(255, 255, 255), m_SampleRate(1.0f),
      m_AntiAlias(false), m_Buffer(Core::C2DPoint(0, 0), 32),
      m_ExtraPixelsCommand(this, &CGUISurfaceColorMapDrawer::OnExtraPixelsChanged),
      m_SurfaceCommand(this, &CGUISurfaceColorMapDrawer::OnSurfaceChanged)
{
	GetSizeChangedEvent().AddListener(&m_ExtraPixelsCommand);
	m_Viewer->GetZoomChangedEvent().AddListener(&m_ExtraPixelsCommand);
	m_Viewer->GetChangedEvent().AddListener(&m_SurfaceCommand);
	m_Gradient.SetEndColor(m_HighColor);
	m_Gradient.SetStartColor(m_LowColor);
}

CGUISurfaceColorMapDrawer::~CGUISurfaceColorMapDrawer()
{
	GetSizeChangedEvent().RemoveListener(&m_ExtraPixelsCommand);
	m_Viewer->GetZoomChangedEvent().RemoveListener(&m_ExtraPixelsCommand);
	m_Viewer->GetChangedEvent().RemoveListener(&m_SurfaceCommand);
}

void CGUISurfaceColorMapDrawer::SetLowColor(const Graphics::CColor& color)
{
	if (color == m_LowColor)
		return;
	m_LowColor = color;
	m_Gradient.SetStartColor(color);
	m_SettingsEvent.Notify();
}

void CGUISurfaceColorMapDrawer::SetHighColor(const Graphics::CColor& color)
{
	if (color == m_HighColor)
		return;
	m_HighColor = color;
	m_Gradient.SetEndColor(color);
	m_SettingsEvent.Notify();
}

void CGUISurfaceColorMapDrawer::SetSampleRate(float rate)
{
	if (rate == m_SampleRate)
		return;
	m_SampleRate = rate;
	m_SettingsEvent.Notify();
}

void CGUISurfaceColorMapDrawer::SetAntiAlias(bool antiAlias)
{
	if (antiAlias == m_AntiAlias)
		return;
	m_AntiAlias = antiAlias;
	m_SettingsEvent.Notify();
}

float CGUISurfaceColorMapDrawer::GetXExtraPixels() const
{
	return ExtraPixels(m_Viewer->GetXAxisConfig().GetZoom(), GetSize().x);
}

float CGUISurfaceColorMapDrawer::GetYExtraPixels() const
{
	return ExtraPixels(m_Viewer->GetYAxisConfig().GetZoom(), GetSize().y);
}

void CGUISurfaceColorMapDrawer::OnExtraPixelsChanged()
{
	m_ExtraPixelsEvent.Notify();
}

void CGUISurfaceColorMapDrawer::OnSurfaceChanged()
{
	InvalidateAll();
}

void CGUISurfaceColorMapDrawer::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) const
{
	const Core::C2DPoint size = GetSize();
	const float rate = std::isfinite(m_SampleRate) && m_SampleRate > 0.0f ? m_SampleRate : 0.0f;
	const int32_t columns = SampleCount(m_Viewer->GetXAxisConfig().GetZoomedStepsCount(), size.x, rate);
	const int32_t rows = SampleCount(m_Viewer->GetYAxisConfig().GetZoomedStepsCount(), size.y, rate);
	// Fewer than two samples on an axis compute nothing; the buffer then holds an earlier draw's
	// pixels, which must not show.
	if (columns < 2 || rows < 2)
		return;
	// At least the widget's size, so that changing the rate rarely regrows it; a widget larger than
	// the sample limit adds nothing the samples could fill.
	const Core::C2DPoint needed(std::max(columns, std::min(size.x, kMaxColorMapSamples)),
	                            std::max(rows, std::min(size.y, kMaxColorMapSamples)));
	const Core::C2DPoint held = m_Buffer.GetSize();
	if (held.x < needed.x || held.y < needed.y)
		m_Buffer.Resize(needed);
	uint32_t* pixels = static_cast<uint32_t*>(m_Buffer.GetBits());
	if (pixels == nullptr)
		return;
	const int32_t stride = m_Buffer.GetSize().x;
	// What the viewer's Z position does for every sample, with the X and Y axes mapped once per
	// column and row instead of once per sample.
	MapPositions(m_Viewer->GetXAxisConfig(), columns, m_ColumnValues);
	MapPositions(m_Viewer->GetYAxisConfig(), rows, m_RowValues);
	const Math::IBinaryFunction& function = m_Viewer->GetSurface().GetValue();
	const Controls::IParamViewerConfig& zAxis = m_Viewer->GetZAxisConfig();
	// The viewers' own configuration converts inline, once per sample; it is the same conversion as
	// through the interface, which answers for any other configuration.
	if (const auto* config = dynamic_cast<const Controls::CParamViewerConfig*>(&zAxis))
		FillSamples(function, *config, m_Gradient, m_ColumnValues, m_RowValues, columns, rows, pixels,
		            stride);
	else
		FillSamples(function, zAxis, m_Gradient, m_ColumnValues, m_RowValues, columns, rows, pixels, stride);
	surface.DrawBitmapStretched(m_Buffer, Core::C2DRectangle(0, 0, columns, rows),
	                            Core::C2DRectangle(0, 0, size.x, size.y));
}

bool CGUISurfaceColorMapDrawer::HitTest(const Core::C2DPoint&) const
{
	return true;
}

CGUISurfaceColorMap::CGUISurfaceColorMap(const IConstCaptureSurface& surface)
    : m_Viewer(surface), m_Painter(m_Viewer)
{
	SetMouseSensitive(false);
	ConnectGraphics();
}

CGUISurfaceColorMap::~CGUISurfaceColorMap()
{
	DisconnectGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
