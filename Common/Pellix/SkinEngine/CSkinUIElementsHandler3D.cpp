// The 3-D objects of a skin: GRID_3D, XY_CURVES_3D and COLOR_SURFACE_3D add their object to the
// object on top of the 3-D parent stack (or to the base state's, for a collection item inside a view)
// and push it, so that nested 3-D elements become its children.
#include "Pellix/SkinEngine/CSkinUIElementsHandler.h"

#include "Pellix/Containers/NamedAttributesFunctions.h"
#include "Pellix/DataModel/GUIWidgets/OpenGL/C3DColorSurface.h"
#include "Pellix/DataModel/GUIWidgets/OpenGL/C3DGrid.h"
#include "Pellix/DataModel/GUIWidgets/OpenGL/C3DXYZCurves.h"
#include "Pellix/DataModel/GUIWidgets/OpenGL/E3DDrawStyle.h"
#include "Pellix/SkinEngine/ISkinModel.h"
#include "Pellix/SkinEngine/ISkinUI.h"
#include "Pellix/SkinEngine/View3DPropertyPublishers.h"

#include <algorithm>
#include <cstring>

namespace Pellix
{
namespace SkinEngine
{

namespace
{
const char kOutsideViewer[] = "Cannot create 3D Object outside of a 3D Viewer";

Graphics::CColor UnpackColor(uint32_t color)
{
	return Graphics::CColor(static_cast<uint8_t>(color), static_cast<uint8_t>(color >> 8),
	                        static_cast<uint8_t>(color >> 16));
}
} // namespace

bool CSkinUIElementsHandler::Read3DObjectAttributes(GUI::OpenGL::I3DObject& object, const IAttributes& attributes)
{
	// Unlike a widget's, a 3-D object's opacity is taken as written.
	object.SetOpacity(Containers::GetFloatAttribute(attributes, "opacity", 1.0f));
	object.SetVisible(!Containers::IsAttributeEqual(attributes, "visible", "false"));
	object.SetOffset(Containers::GetFloatAttribute(attributes, "x_position", 0.0f),
	                 Containers::GetFloatAttribute(attributes, "y_position", 0.0f),
	                 Containers::GetFloatAttribute(attributes, "z_position", 0.0f));
	const SPublication where = GetPublication(attributes);
	bool ok = Publish3DOpacity(where, object);
	ok = Publish3DVisible(where, object) && ok;
	return ok;
}

bool CSkinUIElementsHandler::BeginGrid3d(const IAttributes& attributes)
{
	GUI::OpenGL::I3DObject* parent = GetCurrent3DParent();
	if (parent == nullptr)
	{
		AddMessage(0, kOutsideViewer);
		return false;
	}
	const DataModel::Objects::IConstParamInfo& info = m_SkinUI.GetSkinModel()->GetMissingParam()->GetInfo();
	DataModel::GUIWidgets::C3DGrid* grid = new DataModel::GUIWidgets::C3DGrid(info, info, info);
	parent->AddChild(grid);
	Push3DParent(grid);
	bool ok = Read3DObjectAttributes(*grid, attributes);
	ok = ReadViewerConfig(grid->GetXAxisConfig(), attributes, "x_") && ok;
	ConnectParamInfoId(grid->GetXAxisConfig(), attributes, "x_");
	ok = ReadViewerConfig(grid->GetYAxisConfig(), attributes, "y_") && ok;
	ConnectParamInfoId(grid->GetYAxisConfig(), attributes, "y_");
	ok = ReadViewerConfig(grid->GetZAxisConfig(), attributes, "z_") && ok;
	ConnectParamInfoId(grid->GetZAxisConfig(), attributes, "z_");
	return ok;
}

bool CSkinUIElementsHandler::BeginXyCurves3d(const IAttributes& attributes)
{
	GUI::OpenGL::I3DObject* parent = GetCurrent3DParent();
	if (parent == nullptr)
	{
		AddMessage(0, kOutsideViewer);
		return false;
	}
	ISkinModel& model = *m_SkinUI.GetSkinModel();
	DataModel::GUIWidgets::C3DXYZCurves* curves =
	    new DataModel::GUIWidgets::C3DXYZCurves(*model.GetMissingCurve(), *model.GetMissingCurve());
	parent->AddChild(curves);
	Push3DParent(curves);
	const bool objectOk = Read3DObjectAttributes(*curves, attributes);
	ConnectCurveId(curves->GetXCurveViewer(), attributes, "x_");
	ConnectCurveId(curves->GetYCurveViewer(), attributes, "y_");
	bool ok = ReadCurveViewerConfig(curves->GetXCurveViewer(), attributes, "x_curve.") && objectOk;
	ok = ReadCurveViewerConfig(curves->GetYCurveViewer(), attributes, "y_curve.") && ok;
	const Graphics::CColor text = GetCurrentTextColor();
	curves->SetColor(UnpackColor(Containers::GetColorAttribute(attributes, "color", text.r, text.g, text.b)));
	// Every point costs curve evaluations at each draw: a skin's count is held to the graphs' bound.
	curves->SetPositionsCount(
	    std::clamp(Containers::GetIntAttribute(attributes, "positions_count", 1024), 0, kMax3DPositionsCount));
	ok = Publish3DPositionsCount(GetPublication(attributes), *curves) && ok;
	return ok;
}

bool CSkinUIElementsHandler::BeginColorSurface3d(const IAttributes& attributes)
{
	GUI::OpenGL::I3DObject* parent = GetCurrent3DParent();
	if (parent == nullptr)
	{
		AddMessage(0, kOutsideViewer);
		return false;
	}
	DataModel::GUIWidgets::C3DColorSurface* surface =
	    new DataModel::GUIWidgets::C3DColorSurface(*m_SkinUI.GetSkinModel()->GetMissingSurface());
	parent->AddChild(surface);
	Push3DParent(surface);
	const bool objectOk = Read3DObjectAttributes(*surface, attributes);
	ConnectSurfaceId(surface->GetSurfaceViewer(), attributes);
	bool ok = ReadSurfaceViewerConfig(surface->GetSurfaceViewer(), attributes, "") && objectOk;
	surface->SetLowColor(UnpackColor(Containers::GetColorAttribute(attributes, "low_color", 0, 0, 0)));
	surface->SetHighColor(UnpackColor(Containers::GetColorAttribute(attributes, "high_color", 255, 255, 255)));
	int style = DataModel::GUIWidgets::k3DDrawStyleSolid;
	if (Containers::IsAttributeEqual(attributes, "draw_style", "points"))
		style = DataModel::GUIWidgets::k3DDrawStylePoints;
	else if (Containers::IsAttributeEqual(attributes, "draw_style", "wireframe"))
		style = DataModel::GUIWidgets::k3DDrawStyleWireframe;
	surface->SetDrawStyle(style);
	ok = Publish3DDrawStyle(GetPublication(attributes), *surface) && ok;
	return ok;
}

} // namespace SkinEngine
} // namespace Pellix
