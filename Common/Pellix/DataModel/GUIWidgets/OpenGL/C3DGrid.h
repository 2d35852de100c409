// Reference lines of a 3-D view: in the three planes through the default position of three parameter
// axes, a line at the default and at every step away from it, in the axes' position space.
#pragma once

#include "Pellix/DataModel/Controls/CParamViewerConfig.h"
#include "Pellix/GUI/OpenGL/C3DObjectBase.h"
#include "Pellix/Graphics/CColor.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

class C3DGrid : public GUI::OpenGL::C3DObjectBase
{
public:
	// The infos are not owned and must outlive the grid.
	C3DGrid(const Objects::IConstParamInfo& xInfo, const Objects::IConstParamInfo& yInfo,
	        const Objects::IConstParamInfo& zInfo);
	~C3DGrid() override;

	// The skin engine sets the steps, zoom and the like through these; a change redraws.
	Controls::CParamViewerConfig& GetXAxisConfig() { return m_XConfig; }
	Controls::CParamViewerConfig& GetYAxisConfig() { return m_YConfig; }
	Controls::CParamViewerConfig& GetZAxisConfig() { return m_ZConfig; }

	// Nothing when an axis has one step or fewer. An axis whose step or range is not a usable number
	// draws no lines of its own, and each run of lines is bounded.
	void DrawContent() override;

	// Lines drawn at most on each side of the default position, per axis.
	static constexpr int kMaxLinesPerSide = 4096;

private:
	Controls::CParamViewerConfig m_XConfig;
	Controls::CParamViewerConfig m_YConfig;
	Controls::CParamViewerConfig m_ZConfig;
	Graphics::CColor m_Color;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
