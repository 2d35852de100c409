// The 3-D objects of a skin: GRID_3D, XY_CURVES_3D and COLOR_SURFACE_3D add their object to the
// object on top of the 3-D parent stack (or to the base state's, for a collection item inside a view)
// and push it, so that nested 3-D elements become its children. Like every widget they start on the
// placeholders of the model where ids are looked up: those of a collection item's own model would go
// with the item while the scene still draws the object.
#include "Pellix/SkinEngine/CSkinUIElementsHandler.h"

#include "Pellix/Containers/NamedAttributesFunctions.h"
#include "Pellix/DataModel/GUIWidgets/OpenGL/C3DColorSurface.h"
#include "Pellix/DataModel/GUIWidgets/OpenGL/C3DGrid.h"
#include "Pellix/DataModel/GUIWidgets/OpenGL/C3DXYZCurves.h"
#include "Pellix/SkinEngine/ISkinModel.h"
#include "Pellix/SkinEngine/ISkinUI.h"
#include "Pellix/SkinEngine/View3DPropertyPublishers.h"

namespace Pellix
{
namespace SkinEngine
{

namespace
{
const char kOutsideViewer[] = "Cannot create 3D Object outside of a 3D Viewer";
} // namespace

void CSkinUIElementsHandler::Add3DObject(GUI::OpenGL::I3DObject& parent, GUI::OpenGL::I3DObject* object)
{
	parent.AddChild(object);
	if (&parent == m_BaseState.m_3DParent)
		m_SkinUI.AddTopLevelObject(&parent, object);
	Push3DParent(object);
}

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
	const DataModel::Objects::IConstParamInfo& info =
	    m_ModelFactory.GetLookupModel()->GetMissingParam()->GetInfo();
	DataModel::GUIWidgets::C3DGrid* grid = new DataModel::GUIWidgets::C3DGrid(info, info, info);
	Add3DObject(*parent, grid);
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
	ISkinModel& model = *m_ModelFactory.GetLookupModel();
	DataModel::GUIWidgets::C3DXYZCurves* curves =
	    new DataModel::GUIWidgets::C3DXYZCurves(*model.GetMissingCurve(), *model.GetMissingCurve());
	Add3DObject(*parent, curves);
	const bool objectOk = Read3DObjectAttributes(*curves, attributes);
	ConnectCurveId(curves->GetXCurveViewer(), attributes, "x_");
	ConnectCurveId(curves->GetYCurveViewer(), attributes, "y_");
	bool ok = ReadCurveViewerConfig(curves->GetXCurveViewer(), attributes, "x_curve.") && objectOk;
	ok = ReadCurveViewerConfig(curves->GetYCurveViewer(), attributes, "y_curve.") && ok;
	curves->SetColor(ReadColor(attributes, "color", GetCurrentTextColor()));
	// Every point costs curve evaluations at each draw: a skin's count is held to the graphs' bound.
	curves->SetPositionsCount(ReadClampedInt(attributes, "positions_count", 1024, {0, kMax3DPositionsCount}));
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
	    new DataModel::GUIWidgets::C3DColorSurface(*m_ModelFactory.GetLookupModel()->GetMissingSurface());
	Add3DObject(*parent, surface);
	const bool objectOk = Read3DObjectAttributes(*surface, attributes);
	ConnectSurfaceId(surface->GetSurfaceViewer(), attributes);
	bool ok = ReadSurfaceViewerConfig(surface->GetSurfaceViewer(), attributes, "") && objectOk;
	surface->SetLowColor(ReadColor(attributes, "low_color", Graphics::CColor(0, 0, 0)));
	surface->SetHighColor(ReadColor(attributes, "high_color", Graphics::CColor(255, 255, 255)));
	surface->SetDrawStyle(ReadDrawStyleAttribute(attributes, nullptr));
	ok = Publish3DDrawStyle(GetPublication(attributes), *surface) && ok;
	return ok;
}

} // namespace SkinEngine
} // namespace Pellix
