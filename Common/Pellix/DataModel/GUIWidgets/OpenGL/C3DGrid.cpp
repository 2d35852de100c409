#include "Pellix/DataModel/GUIWidgets/OpenGL/C3DGrid.h"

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

// The byte times the single-precision 1/255, as every colour reaches OpenGL.
constexpr float kByteToUnit = 0.003921569f;

struct SGridAxis
{
	float min;
	float max;
	float def;
	double step;
	// False for a step that is not a positive number or a range that is not a number: its run of lines
	// could never end.
	bool usable;
};

SGridAxis ReadAxis(const Controls::CParamViewerConfig& config, int steps)
{
	SGridAxis axis;
	const float zoomed = config.GetZoomedStepsCount();
	axis.step = zoomed > 1.0f ? static_cast<double>(1.0f / (zoomed - 1.0f)) : 1.0 / (steps - 1);
	axis.min = config.GetMinPosition(false);
	axis.max = config.GetMaxPosition(false);
	axis.def = config.GetDefaultPosition(false);
	axis.usable = std::isfinite(axis.step) && axis.step > 0.0 && std::isfinite(axis.min) &&
	              std::isfinite(axis.max) && std::isfinite(axis.def);
	return axis;
}

// The positions of one axis's lines: from the default up to the maximum, then from one step below the
// default down to the minimum; a quarter step of margin takes in a line that rounding puts just past
// an end.
template <class TLines> void RunAxis(const SGridAxis& axis, const TLines& lines)
{
	if (!axis.usable)
		return;
	int count = 0;
	for (double at = axis.def; at < axis.max + 0.25 * axis.step && count < C3DGrid::kMaxLinesPerSide;
	     at += axis.step, ++count)
		lines(static_cast<float>(at));
	count = 0;
	for (double at = axis.def - axis.step;
	     at > axis.min - 0.25 * axis.step && count < C3DGrid::kMaxLinesPerSide; at -= axis.step, ++count)
		lines(static_cast<float>(at));
}

void Line(float x0, float y0, float z0, float x1, float y1, float z1)
{
	glVertex3f(x0, y0, z0);
	glVertex3f(x1, y1, z1);
}

} // namespace

C3DGrid::C3DGrid(const Objects::IConstParamInfo& xInfo, const Objects::IConstParamInfo& yInfo,
                 const Objects::IConstParamInfo& zInfo)
    : m_XConfig(xInfo), m_YConfig(yInfo), m_ZConfig(zInfo), m_Color(225, 225, 225)
{
	m_XConfig.GetConfigChangedEvent().AddListener(&m_RefreshCommand);
	m_YConfig.GetConfigChangedEvent().AddListener(&m_RefreshCommand);
	m_ZConfig.GetConfigChangedEvent().AddListener(&m_RefreshCommand);
}

C3DGrid::~C3DGrid()
{
	m_XConfig.GetConfigChangedEvent().RemoveListener(&m_RefreshCommand);
	m_YConfig.GetConfigChangedEvent().RemoveListener(&m_RefreshCommand);
	m_ZConfig.GetConfigChangedEvent().RemoveListener(&m_RefreshCommand);
}

void C3DGrid::DrawContent()
{
	const Controls::CParamViewerConfig* configs[3] = {&m_XConfig, &m_YConfig, &m_ZConfig};
	int steps[3];
	for (int i = 0; i < 3; ++i)
	{
		steps[i] = configs[i]->GetStepsCount();
		if (steps[i] == -1)
			steps[i] = 11;
		if (steps[i] <= 1)
			return;
	}
	const SGridAxis x = ReadAxis(m_XConfig, steps[0]);
	const SGridAxis y = ReadAxis(m_YConfig, steps[1]);
	const SGridAxis z = ReadAxis(m_ZConfig, steps[2]);

	// A line with a coordinate that is not a number (a range the position mapping cannot place) is
	// left out; the other lines of its axis stay.
	auto finite = [](float a, float b, float c)
	{ return std::isfinite(a) && std::isfinite(b) && std::isfinite(c); };
	const bool xy = finite(y.min, y.max, z.def), xz = finite(y.def, z.min, z.max);
	const bool yx = finite(x.min, x.max, z.def), yz = finite(x.def, z.min, z.max);
	const bool zy = finite(x.def, y.min, y.max), zx = finite(x.min, x.max, y.def);

	glColor4f(m_Color.r * kByteToUnit, m_Color.g * kByteToUnit, m_Color.b * kByteToUnit, GetOpacity());
	glBegin(GL_LINES);
	RunAxis(x,
	        [&](float at)
	        {
		        if (xy)
			        Line(at, y.min, z.def, at, y.max, z.def);
		        if (xz)
			        Line(at, y.def, z.min, at, y.def, z.max);
	        });
	RunAxis(y,
	        [&](float at)
	        {
		        if (yx)
			        Line(x.min, at, z.def, x.max, at, z.def);
		        if (yz)
			        Line(x.def, at, z.min, x.def, at, z.max);
	        });
	RunAxis(z,
	        [&](float at)
	        {
		        if (zy)
			        Line(x.def, y.min, at, x.def, y.max, at);
		        if (zx)
			        Line(x.min, y.def, at, x.max, y.def, at);
	        });
	glEnd();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
