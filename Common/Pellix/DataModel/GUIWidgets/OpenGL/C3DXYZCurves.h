// A space curve made of two curves of the data model, x(t) and y(t) along z = t, with a translucent
// curtain down to the line through the curves' default values.
#pragma once

#include "Pellix/DataModel/Controls/CCurveViewer.h"
#include "Pellix/GUI/OpenGL/C3DObjectBase.h"
#include "Pellix/Graphics/CColor.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

class C3DXYZCurves : public GUI::OpenGL::C3DObjectBase
{
public:
	// The curves are not owned and must outlive the object.
	C3DXYZCurves(const IConstCaptureCurve& xCurve, const IConstCaptureCurve& yCurve);
	~C3DXYZCurves() override;

	Controls::CCurveViewer& GetXCurveViewer() { return m_XViewer; }
	Controls::CCurveViewer& GetYCurveViewer() { return m_YViewer; }

	// The number of points on the curve; a skin's count is limited to kMaxPositionsCount, each point
	// costing four curve evaluations per draw.
	void SetPositionsCount(int count);
	int GetPositionsCount() const { return m_PositionsCount; }
	void SetColor(const Graphics::CColor& color);
	const Graphics::CColor& GetColor() const { return m_Color; }

	// Nothing with fewer than two points.
	void DrawContent() override;

	static constexpr int kMaxPositionsCount = 16384;

private:
	Controls::CCurveViewer m_XViewer;
	Controls::CCurveViewer m_YViewer;
	Graphics::CColor m_Color;
	int m_PositionsCount;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
