#include "Pellix/DataModel/GUIWidgets/OpenGL/C3DXYZCurves.h"

#include "VMath/Vector3.h"

#include <GL/gl.h>

#include <algorithm>

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{

constexpr float kByteToUnit = 0.003921569f;

// The points of the curve, each evaluated anew: x from the x curve, y from the y curve, z halfway
// between the two curves' x positions.
class CCurvePoints
{
public:
	CCurvePoints(const Controls::CCurveViewer& x, const Controls::CCurveViewer& y, int count) : m_X(x), m_Y(y)
	{
		const Controls::CParamViewerConfig& xAxis = x.GetXAxisConfig();
		const Controls::CParamViewerConfig& yAxis = y.GetXAxisConfig();
		const float divisor = static_cast<float>(count - 1);
		m_XStart = xAxis.GetMinPosition(false);
		m_YStart = yAxis.GetMinPosition(false);
		m_XStep = (xAxis.GetMaxPosition(false) - m_XStart) / divisor;
		m_YStep = (yAxis.GetMaxPosition(false) - m_YStart) / divisor;
		Restart();
	}

	// Back to the first point.
	void Restart()
	{
		m_A = m_XStart;
		m_B = m_YStart;
	}
	// The current point; Next moves on, accumulating in single precision.
	VMath::Vector3<float> Get() const
	{
		return VMath::Vector3<float>(m_X.GetYPosition(m_A, false), m_Y.GetYPosition(m_B, false), GetZ());
	}
	float GetZ() const { return (m_A + m_B) * 0.5f; }
	void Next()
	{
		m_A += m_XStep;
		m_B += m_YStep;
	}

private:
	const Controls::CCurveViewer& m_X;
	const Controls::CCurveViewer& m_Y;
	float m_XStart;
	float m_YStart;
	float m_XStep;
	float m_YStep;
	float m_A;
	float m_B;
};

void Vertex(const VMath::Vector3<float>& v)
{
	glVertex3f(v.x, v.y, v.z);
}

} // namespace

C3DXYZCurves::C3DXYZCurves(const IConstCaptureCurve& xCurve, const IConstCaptureCurve& yCurve)
    : m_XViewer(xCurve), m_YViewer(yCurve), m_Color(0, 0, 0), m_PositionsCount(1024)
{
	m_XViewer.GetChangedEvent().AddListener(m_RefreshCommand);
	m_YViewer.GetChangedEvent().AddListener(m_RefreshCommand);
}

C3DXYZCurves::~C3DXYZCurves()
{
	m_XViewer.GetChangedEvent().RemoveListener(&m_RefreshCommand);
	m_YViewer.GetChangedEvent().RemoveListener(&m_RefreshCommand);
}

void C3DXYZCurves::SetPositionsCount(int count)
{
	count = std::min(count, kMaxPositionsCount);
	if (count == m_PositionsCount)
		return;
	m_PositionsCount = count;
	NotifyChanged();
}

void C3DXYZCurves::SetColor(const Graphics::CColor& color)
{
	if (color == m_Color)
		return;
	m_Color = color;
	NotifyChanged();
}

void C3DXYZCurves::DrawContent()
{
	const int count = m_PositionsCount;
	if (count <= 1)
		return;
	const float red = m_Color.r * kByteToUnit, green = m_Color.g * kByteToUnit,
	            blue = m_Color.b * kByteToUnit;
	CCurvePoints points(m_XViewer, m_YViewer, count);

	// The curve: n − 1 segments, inner points shared by two.
	glBegin(GL_LINES);
	glColor4f(red, green, blue, GetOpacity());
	for (int i = 0; i < count; ++i, points.Next())
	{
		const VMath::Vector3<float> p = points.Get();
		Vertex(p);
		if (i != 0 && i != count - 1)
			Vertex(p);
	}
	glEnd();

	// The curtain: quads (C[i−1], P[i−1], P[i], C[i]); the last two vertices complete none.
	glBegin(GL_QUADS);
	glColor4f(red, green, blue, 0.5f * GetOpacity());
	const float cx = m_XViewer.GetYAxisConfig().GetDefaultPosition(false);
	const float cy = m_YViewer.GetYAxisConfig().GetDefaultPosition(false);
	points.Restart();
	for (int i = 0; i < count; ++i, points.Next())
	{
		const VMath::Vector3<float> p = points.Get();
		const VMath::Vector3<float> c(cx, cy, points.GetZ());
		if (i == 0)
		{
			Vertex(c);
			Vertex(p);
			continue;
		}
		Vertex(p);
		Vertex(c);
		Vertex(c);
		Vertex(p);
	}
	glEnd();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
