// A surface of the data model drawn as a mesh of quads over its x and y axes, each vertex at its
// height and coloured through an HSV gradient from the low colour (height 0) to the high one (1).
#pragma once

#include "Pellix/Core/TDynamicVector.h"
#include "Pellix/DataModel/Controls/CSurfaceViewer.h"
#include "Pellix/GUI/OpenGL/C3DObjectBase.h"
#include "Pellix/Graphics/CColor.h"
#include "Pellix/Graphics/CHSVColorGradient.h"

#include "VMath/Vector3.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

class C3DColorSurface : public GUI::OpenGL::C3DObjectBase
{
public:
	// The surface is not owned and must outlive the object.
	explicit C3DColorSurface(const IConstCaptureSurface& surface);
	~C3DColorSurface() override;

	Controls::CSurfaceViewer& GetSurfaceViewer() { return m_Viewer; }

	// An E3DDrawStyle; the polygon mode it sets stays set after the draw.
	void SetDrawStyle(int style);
	int GetDrawStyle() const { return m_DrawStyle; }
	void SetLowColor(const Graphics::CColor& color);
	const Graphics::CColor& GetLowColor() const { return m_LowColor; }
	void SetHighColor(const Graphics::CColor& color);
	const Graphics::CColor& GetHighColor() const { return m_HighColor; }

	// Each height is evaluated once per draw; nothing is allocated unless the number of y points
	// changed. Nothing is drawn when an axis has fewer than two points.
	void DrawContent() override;

	// Points per axis at most, so that a finely stepped axis cannot make one draw endless.
	static constexpr int kMaxPointsPerAxis = 1024;

private:
	void Evaluate(float x, float y, float& height, VMath::Vector3<float>& color) const;

	Controls::CSurfaceViewer m_Viewer;
	Graphics::CColor m_LowColor;
	Graphics::CColor m_HighColor;
	int m_DrawStyle;
	Graphics::CHSVColorGradient m_Gradient;
	// The heights and colours of the previous column.
	Core::TDynamicVector<float, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier<float>> m_Heights;
	Core::TDynamicVector<VMath::Vector3<float>, Core::CStepGrowthStrategy,
	                     Core::TEqualOperatorCopier<VMath::Vector3<float>>>
	    m_Colors;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
