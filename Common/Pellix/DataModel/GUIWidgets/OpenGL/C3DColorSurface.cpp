/*
 * Draws the surface viewer's heights as an OpenGL quad mesh. ReadMeshAxis turns each axis config
 * into a point count and a step, DrawContent samples the heights column by column from each axis
 * minimum, and Evaluate turns each height into a gradient colour. The colour setters keep
 * m_Gradient's two ends in step with the low and high colours before calling NotifyChanged. The
 * viewer's changed event reaches m_RefreshCommand, added in the constructor and removed in the
 * destructor.
 */
#include "Pellix/DataModel/GUIWidgets/OpenGL/C3DColorSurface.h"

#include "Pellix/DataModel/GUIWidgets/OpenGL/E3DDrawStyle.h"

#include <GL/gl.h>

#include <cmath>

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{

// Intervals along an axis and the step between points. Without fixed steps the mesh has 128 points.
struct SMeshAxis
{
	int points;
	float step;
	bool drawable;
};

// A steps count other than −1 sets the points, held to kMaxPointsPerAxis. A zoomed count above 1
// then replaces the step only, so the mesh spans (points − 1) × step from the minimum. Example:
// steps 5 and zoom 9 give 5 points 0.125 apart, spanning 0.5.
SMeshAxis ReadMeshAxis(const Controls::CParamViewerConfig& config)
{
	SMeshAxis axis{128, 1.0f / 127.0f, true};
	const int steps = config.GetStepsCount();
	if (steps != -1)
	{
		// Rounded through float as the count has always been; an axis past the bound gets the bound.
		const int points = steps > C3DColorSurface::kMaxPointsPerAxis
		                       ? C3DColorSurface::kMaxPointsPerAxis
		                       : static_cast<int>(static_cast<float>(steps) + 0.5f);
		axis.points = points;
		// A steps count of 1 or below leaves no quad to draw, and step 0 keeps 1 / (points − 1)
		// from dividing by zero.
		axis.drawable = points >= 2;
		axis.step = axis.drawable ? 1.0f / static_cast<float>(points - 1) : 0.0f;
	}
	const float zoomed = config.GetZoomedStepsCount();
	if (zoomed > 1.0f)
		axis.step = 1.0f / (zoomed - 1.0f);
	return axis;
}

void ColoredVertex(const VMath::Vector3<float>& color, float alpha, float x, float y, float z)
{
	glColor4f(color.x, color.y, color.z, alpha);
	glVertex3f(x, y, z);
}

} // namespace

C3DColorSurface::C3DColorSurface(const IConstCaptureSurface& surface)
    : m_Viewer(surface), m_LowColor(0, 0, 0), m_HighColor(255, 255, 255), m_DrawStyle(k3DDrawStyleSolid)
{
	m_Viewer.GetChangedEvent().AddListener(m_RefreshCommand);
	m_Gradient.SetEndColor(m_HighColor);
	m_Gradient.SetStartColor(m_LowColor);
}

C3DColorSurface::~C3DColorSurface()
{
	m_Viewer.GetChangedEvent().RemoveListener(&m_RefreshCommand);
}

void C3DColorSurface::SetDrawStyle(int style)
{
	if (style == m_DrawStyle)
		return;
	m_DrawStyle = style;
	NotifyChanged();
}

void C3DColorSurface::SetLowColor(const Graphics::CColor& color)
{
	if (color == m_LowColor)
		return;
	m_LowColor = color;
	m_Gradient.SetStartColor(color);
	NotifyChanged();
}

void C3DColorSurface::SetHighColor(const Graphics::CColor& color)
{
	if (color == m_HighColor)
		return;
	m_HighColor = color;
	m_Gradient.SetEndColor(color);
	NotifyChanged();
}

void C3DColorSurface::Evaluate(float x, float y, float& height, VMath::Vector3<float>& color) const
{
	height = m_Viewer.GetZPosition(x, y, false);
	// The vertex keeps the height as it is; its colour takes it limited to 0..1, a NaN as 1.
	const float position = height > 1.0f || std::isnan(height) ? 1.0f : (height < 0.0f ? 0.0f : height);
	m_Gradient.GetFloatColorAt(color.x, color.y, color.z, position);
}

void C3DColorSurface::DrawContent()
{
	const Controls::CParamViewerConfig& xAxis = m_Viewer.GetXAxisConfig();
	const Controls::CParamViewerConfig& yAxis = m_Viewer.GetYAxisConfig();
	const SMeshAxis x = ReadMeshAxis(xAxis);
	const SMeshAxis y = ReadMeshAxis(yAxis);
	if (!x.drawable || !y.drawable)
		return;
	// Quads lie between neighbouring columns, so columns counts the gaps along x while rows counts
	// the points along y.
	const int columns = x.points - 1;
	const int rows = y.points;

	const GLenum mode = m_DrawStyle == k3DDrawStylePoints      ? GL_POINT
	                    : m_DrawStyle == k3DDrawStyleWireframe ? GL_LINE
	                                                           : GL_FILL;
	glPolygonMode(GL_FRONT_AND_BACK, mode);
	glBegin(GL_QUADS);
	// One column of heights and colours; the storage is kept while the row count stays the same.
	if (m_Heights.GetSize() != rows)
	{
		m_Heights.SetSize(rows);
		m_Colors.SetSize(rows);
	}
	float* heights = m_Heights.GetData();
	VMath::Vector3<float>* colors = m_Colors.GetData();
	const float alpha = GetOpacity();
	const float x0 = xAxis.GetMinPosition(false);
	const float y0 = yAxis.GetMinPosition(false);

	// The first column, at x0, is cached here. Positions accumulate in double and are cast to
	// float for each vertex.
	double at = y0;
	for (int j = 0; j < rows; ++j, at += y.step)
		Evaluate(x0, static_cast<float>(at), heights[j], colors[j]);

	double xa = x0;
	for (int i = 0; i < columns; ++i)
	{
		const double xb = xa + x.step;
		const float fxa = static_cast<float>(xa), fxb = static_cast<float>(xb);
		double ya = y0;
		float newHeight;
		VMath::Vector3<float> newColor;
		Evaluate(fxb, static_cast<float>(ya), newHeight, newColor);
		// The cached column is rewritten in place. Slot j + 1 is read as the previous column's
		// value before the new column's value replaces it, so each point is evaluated once per
		// draw.
		float oldHeight = heights[0];
		VMath::Vector3<float> oldColor = colors[0];
		heights[0] = newHeight;
		colors[0] = newColor;
		for (int j = 0; j + 1 < rows; ++j)
		{
			const double yb = ya + y.step;
			const float fya = static_cast<float>(ya), fyb = static_cast<float>(yb);
			float nextHeight;
			VMath::Vector3<float> nextColor;
			Evaluate(fxb, fyb, nextHeight, nextColor);
			const float nextOldHeight = heights[j + 1];
			const VMath::Vector3<float> nextOldColor = colors[j + 1];
			// Each cell goes round (xa, ya), (xb, ya), (xb, yb), (xa, yb).
			ColoredVertex(oldColor, alpha, fxa, fya, oldHeight);
			ColoredVertex(newColor, alpha, fxb, fya, newHeight);
			ColoredVertex(nextColor, alpha, fxb, fyb, nextHeight);
			ColoredVertex(nextOldColor, alpha, fxa, fyb, nextOldHeight);
			heights[j + 1] = nextHeight;
			colors[j + 1] = nextColor;
			oldHeight = nextOldHeight;
			oldColor = nextOldColor;
			newHeight = nextHeight;
			newColor = nextColor;
			ya = yb;
		}
		xa = xb;
	}
	glEnd();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
