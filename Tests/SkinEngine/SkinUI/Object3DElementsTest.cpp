/*
 * Reads 3-D object elements under a handler state whose 3-D parent is a recording scene, then
 * checks the objects built, their attributes, the parameters they publish and how views nest.
 * EnterScene must run before Load for objects to get a parent. The PROBE element, registered in
 * the constructor, records the current 3-D parent and the enclosing viewer at its place in the
 * document, so tests can follow the parent stack. Object<T> reads the scene's direct children in
 * insertion order, and Param finds published parameters by their full dotted id.
 */
#include <gtest/gtest.h>

#include "Pellix/DataModel/GUIWidgets/OpenGL/C3DColorSurface.h"
#include "Pellix/DataModel/GUIWidgets/OpenGL/C3DGrid.h"
#include "Pellix/DataModel/GUIWidgets/OpenGL/C3DXYZCurves.h"
#include "Pellix/DataModel/GUIWidgets/OpenGL/E3DDrawStyle.h"
#include "Pellix/GUI/CResourcesManager.h"
#include "Pellix/GUI/OpenGL/C3DCompositeObject.h"
#include "Pellix/SkinEngine/FindDynamicObject.h"
#include "Platform/Pellix/GUI/OpenGL/CGUI3DObjectViewer.h"

#include "SkinEngine/SkinUI/SkinDocumentFixture.h"

#include <string>
#include <vector>

using namespace Pellix;
namespace W = Pellix::DataModel::GUIWidgets;

namespace
{

// The scene of a view, recording the objects added to it directly.
class CRecordingScene : public GUI::OpenGL::C3DCompositeObject
{
public:
	// The object is recorded before the base call, so the list keeps the order in which the reader
	// adds objects; only direct children appear, never objects nested in another object.
	void AddChild(GUI::OpenGL::I3DObject* child) override
	{
		children.push_back(child);
		C3DCompositeObject::AddChild(child);
	}
	std::vector<GUI::OpenGL::I3DObject*> children;
};

// The 3-D object elements read inside a view's scene (the base 3-D parent, as for the items of a
// collection inside a view); "PROBE" records the 3-D parent where it stands.
class Object3DElements : public PellixTest::SkinDocumentFixture
{
protected:
	Object3DElements()
	{
		AddElement("PROBE", nullptr,
		           [this](const Containers::IConstNamedAttributes&)
		           {
			           // Each probe pushes one entry to both vectors, so probes[i] and viewers[i]
			           // describe the same PROBE.
			           probes.push_back(m_Handler.GetCurrent3DParent());
			           // The cast gives null when the parent widget is not a viewer, which marks
			           // probes standing outside any VIEW_3D.
			           viewers.push_back(dynamic_cast<GUI::OpenGL::CGUI3DObjectViewer*>(m_Handler.GetParentWidget()));
			           return true;
		           });
	}
	// The published wrappers refer to the objects: they go first, as a view's skin UI lets them go
	// before the view's scene.
	~Object3DElements() override { m_SkinUI.ClearUI(); }

	void EnterScene()
	{
		CHandler::CHandlerState state(GUI::CResourcesManager::GetInstance().GetFontManager());
		// The base cell stays the fixture's root. The text colour is set to a known value so a
		// test can see it reach objects that read no style.
		state.m_Cell = m_Root;
		state.m_3DParent = &m_Scene;
		state.m_TextColor = Graphics::CColor(0x10, 0x20, 0x30);
		m_Handler.RestoreHandlerState(state);
	}
	template <class T> T* Object(size_t index)
	{
		// An index out of range and an object of another type both give null, so an ASSERT_NE
		// catches either.
		return index < m_Scene.children.size() ? dynamic_cast<T*>(m_Scene.children[index]) : nullptr;
	}
	DataModel::ICaptureParam* Param(const char* id)
	{
		return SkinEngine::FindDynamicObject<DataModel::ICaptureParam>(Model().GetObjects(), id, false);
	}

	CRecordingScene m_Scene;
	std::vector<GUI::OpenGL::I3DObject*> probes;
	// The view each probe stands in, or null.
	std::vector<GUI::OpenGL::CGUI3DObjectViewer*> viewers;
};

TEST_F(Object3DElements, OutsideAViewNothingIsBuiltOrPushed)
{
	// With no scene entered the 3-D parent is null, so each element is refused and pushes nothing;
	// the probe inside it and the one after it both see null.
	for (const char* element : {"GRID_3D", "XY_CURVES_3D", "COLOR_SURFACE_3D"})
	{
		SCOPED_TRACE(element);
		m_Log.Clear();
		probes.clear();
		EXPECT_FALSE(Load(std::string("<SKIN><") + element + "><PROBE/></" + element + "><PROBE/></SKIN>"));
		EXPECT_EQ(Problems(), "E Cannot create 3D Object outside of a 3D Viewer");
		EXPECT_EQ(probes, (std::vector<GUI::OpenGL::I3DObject*>{nullptr, nullptr}));
	}
}

TEST_F(Object3DElements, CommonAttributesAreTakenAsWrittenAndNestedObjectsAreChildren)
{
	EnterScene();
	// Trace: 'visible' matches only lower case, so 'False' keeps the grid visible while 'false'
	// hides the surface. 'Wireframe' is not recognised and leaves the solid style, while
	// 'wireframe' and 'points' are recognised. Opacity 1.5 is kept as written.
	ASSERT_TRUE(Load("<SKIN>"
	                 "<GRID_3D opacity='1.5' visible='False' x_positions_count='1'/>"
	                 "<COLOR_SURFACE_3D draw_style='Wireframe' visible='false' low_color='#010203'>"
	                 "<PROBE/><XY_CURVES_3D positions_count='99999999' opacity='0.25'><PROBE/></XY_CURVES_3D><PROBE/>"
	                 "</COLOR_SURFACE_3D>"
	                 "<COLOR_SURFACE_3D draw_style='wireframe'/><COLOR_SURFACE_3D draw_style='points'/>"
	                 "<XY_CURVES_3D color='#ff0000' positions_count='-5'/><XY_CURVES_3D/>"
	                 "<PROBE/></SKIN>"))
	    << Problems();
	W::C3DGrid* grid = Object<W::C3DGrid>(0);
	ASSERT_NE(grid, nullptr);
	EXPECT_EQ(grid->GetOpacity(), 1.5f);
	EXPECT_TRUE(grid->IsVisible());
	EXPECT_EQ(grid->GetXAxisConfig().GetStepsCount(), 1);

	W::C3DColorSurface* surface = Object<W::C3DColorSurface>(1);
	ASSERT_NE(surface, nullptr);
	EXPECT_FALSE(surface->IsVisible());
	EXPECT_EQ(surface->GetDrawStyle(), W::k3DDrawStyleSolid);
	EXPECT_EQ(surface->GetLowColor(), Graphics::CColor(1, 2, 3));
	EXPECT_EQ(surface->GetHighColor(), Graphics::CColor(255, 255, 255));
	// The four probes follow the parent stack: inside the surface, inside the nested curves, back
	// in the surface, then at the top in the scene.
	ASSERT_EQ(probes.size(), 4u);
	EXPECT_EQ(probes[0], surface);
	W::C3DXYZCurves* nested = dynamic_cast<W::C3DXYZCurves*>(probes[1]);
	ASSERT_NE(nested, nullptr);
	EXPECT_EQ(probes[2], surface);
	EXPECT_EQ(probes[3], &m_Scene);
	EXPECT_EQ(nested->GetOpacity(), 0.25f);
	// Positions counts are bounded: 99999999 becomes kMaxPositionsCount, -5 becomes 0 and a
	// missing count gives 1024.
	EXPECT_EQ(nested->GetPositionsCount(), W::C3DXYZCurves::kMaxPositionsCount);

	// Six direct children: the grid, three surfaces and two curves. The nested curves belong to
	// the first surface, not to the scene.
	ASSERT_EQ(m_Scene.children.size(), 6u);
	EXPECT_EQ(Object<W::C3DColorSurface>(2)->GetDrawStyle(), W::k3DDrawStyleWireframe);
	EXPECT_EQ(Object<W::C3DColorSurface>(3)->GetDrawStyle(), W::k3DDrawStylePoints);
	EXPECT_EQ(Object<W::C3DXYZCurves>(4)->GetColor(), Graphics::CColor(255, 0, 0));
	EXPECT_EQ(Object<W::C3DXYZCurves>(4)->GetPositionsCount(), 0);
	// The curves take the text colour although the element reads no style.
	EXPECT_EQ(Object<W::C3DXYZCurves>(5)->GetColor(), Graphics::CColor(0x10, 0x20, 0x30));
	EXPECT_EQ(Object<W::C3DXYZCurves>(5)->GetPositionsCount(), 1024);
}

TEST_F(Object3DElements, ObjectsPublishWhatTheSkinRefersTo)
{
	EnterScene();
	ASSERT_TRUE(Load("<SKIN><GRID_3D id='g3' x_max_zoom='4' opacity='0.5'/>"
	                 "<XY_CURVES_3D id='c' positions_count='300'/>"
	                 "<COLOR_SURFACE_3D id='s' draw_style='points'/>"
	                 "<EXPOSED_OBJECTS object_ids='g3.x_zoom;g3.visible;c.positions_count;s.draw_style'/>"
	                 "</SKIN>"))
	    << Problems();
	DataModel::ICaptureParam* zoom = Param("g3.x_zoom");
	ASSERT_NE(zoom, nullptr);
	// x_max_zoom='4' sets the published zoom range to 1 through 4.
	EXPECT_EQ(zoom->GetInfo().GetMin(), 1.0f);
	EXPECT_EQ(zoom->GetInfo().GetMax(), 4.0f);
	DataModel::ICaptureParam* visible = Param("g3.visible");
	ASSERT_NE(visible, nullptr);
	visible->SetValue(0.0f);
	EXPECT_FALSE(Object<W::C3DGrid>(0)->IsVisible());
	// An id that is not listed in EXPOSED_OBJECTS, such as g3.opacity, finds nothing even though
	// the element set the opacity.
	EXPECT_EQ(Param("g3.opacity"), nullptr);

	DataModel::ICaptureParam* count = Param("c.positions_count");
	ASSERT_NE(count, nullptr);
	EXPECT_EQ(count->GetValue(), 300.0f);
	// Writing the published count reaches the curves object at once: 20 is read back from the
	// object itself.
	count->SetValue(20.0f);
	EXPECT_EQ(Object<W::C3DXYZCurves>(1)->GetPositionsCount(), 20);

	DataModel::ICaptureParam* style = Param("s.draw_style");
	ASSERT_NE(style, nullptr);
	EXPECT_EQ(style->GetInfo().GetMin(), 1.0f);
	EXPECT_EQ(style->GetInfo().GetDefault(), 0.0f);
}

TEST_F(Object3DElements, AViewShowsItsSceneFromTheDefaultViewpointAndNeverInsideAnother)
{
	// The first view holds a probe and a grid, the second sets its viewpoint, and the last probe
	// stands outside any view.
	ASSERT_TRUE(Load("<SKIN><VIEW_3D><PROBE/><GRID_3D/></VIEW_3D>"
	                 "<VIEW_3D width='50' x_ratio='0.5' transform.rx='90' transform.tz='-5'><PROBE/></VIEW_3D>"
	                 "<PROBE/></SKIN>"))
	    << Problems();
	ASSERT_EQ(viewers.size(), 3u);
	ASSERT_NE(viewers[0], nullptr);
	ASSERT_NE(viewers[1], nullptr);
	EXPECT_EQ(viewers[2], nullptr);
	// Inside a view the 3-D parent is the view's own root object; the fixture's scene was never
	// installed in this test.
	EXPECT_EQ(probes[0], viewers[0]->GetRootObject());
	EXPECT_EQ(probes[2], nullptr);
	// A view with no transform attributes sits at Z -2, with unit scales and no rotation.
	const GUI::OpenGL::COpenGLViewTransform& plain = viewers[0]->GetViewTransform();
	EXPECT_EQ(plain.GetScaleX(), 1.0f);
	EXPECT_EQ(plain.GetScaleZ(), 1.0f);
	EXPECT_EQ(plain.GetPositionX(), 0.0f);
	EXPECT_EQ(plain.GetPositionZ(), -2.0f);
	EXPECT_EQ(plain.GetRotationX(), 0.0f);
	EXPECT_EQ(plain.GetRotationY(), 0.0f);
	const GUI::OpenGL::COpenGLViewTransform& set = viewers[1]->GetViewTransform();
	// x_ratio 0.5 becomes scale X, transform.rx 90 the X rotation (compared within 1e-4) and
	// transform.tz -5 the Z position, next to the 50-pixel width.
	EXPECT_EQ(set.GetScaleX(), 0.5f);
	EXPECT_NEAR(set.GetRotationX(), 90.0f, 1e-4f);
	EXPECT_EQ(set.GetPositionZ(), -5.0f);
	EXPECT_EQ(viewers[1]->GetSize().x, 50);

	for (const char* nested : {"<VIEW_3D><VIEW_3D/></VIEW_3D>", "<VIEW_3D><GRID_3D><VIEW_3D/></GRID_3D></VIEW_3D>"})
	{
		SCOPED_TRACE(nested);
		m_Log.Clear();
		EXPECT_FALSE(Load(std::string("<SKIN>") + nested + "</SKIN>"));
		// The last problem, after the grid's unbound axes.
		const std::string problems = Problems();
		// With a single line rfind returns npos, and npos + 1 wraps to 0, so substr then takes the
		// whole text.
		EXPECT_EQ(problems.substr(problems.rfind('\n') + 1), "E Cannot instantiate a 3D viewer within another");
	}
}

TEST_F(Object3DElements, AViewPublishesItsViewpointFromTheDefaultsOnlyWithAnId)
{
	// Only the first view has an id, so only it publishes under 'v.'; the second view adds
	// nothing, as the '.transform.rx' and 'transform.rx' lookups show.
	ASSERT_TRUE(Load("<SKIN><VIEW_3D id='v' transform.rx='90' persistent_viewpoint='true'><PROBE/></VIEW_3D>"
	                 "<VIEW_3D persistent_viewpoint='true'/>"
	                 "<EXPOSED_OBJECTS object_ids='v.x_ratio;v.vendor;v.renderer;v.version'/></SKIN>"))
	    << Problems();
	for (const char* suffix : {"rx", "ry", "rz", "tx", "ty", "tz"})
		EXPECT_NE(Param((std::string("v.transform.") + suffix).c_str()), nullptr) << suffix;
	DataModel::ICaptureParam* rx = Param("v.transform.rx");
	ASSERT_NE(rx, nullptr);
	// The published default is the attribute's rx of 90, not the view's 0, while tz keeps the
	// view's -2.
	EXPECT_NEAR(rx->GetInfo().GetDefault(), 90.0f, 1e-4f);
	EXPECT_EQ(rx->GetInfo().GetMin(), -180.0f);
	EXPECT_EQ(Param("v.transform.tz")->GetInfo().GetDefault(), -2.0f);
	EXPECT_NE(Param("v.x_ratio"), nullptr);
	// x_ratio is listed in EXPOSED_OBJECTS and y_ratio is not, so only the first is found.
	EXPECT_EQ(Param("v.y_ratio"), nullptr);
	for (const char* text : {"v.vendor", "v.renderer", "v.version"})
		EXPECT_NE(SkinEngine::FindDynamicObject<DataModel::IConstCaptureString>(Model().GetObjects(), text, false),
		          nullptr)
		    << text;
	EXPECT_EQ(Param(".transform.rx"), nullptr);
	EXPECT_EQ(Param("transform.rx"), nullptr);

	// The viewpoint is kept with the skin's state and comes back with it.
	ASSERT_EQ(viewers.size(), 1u);
	ASSERT_NE(viewers[0], nullptr);
	SkinEngine::CSkinModel* model = dynamic_cast<SkinEngine::CSkinModel*>(&Model());
	ASSERT_NE(model, nullptr);
	// State is collected after 30 and -7 are written. The later writes of -45 and -1 must be
	// undone by ApplyState all the way into the viewer's transform, not just in the parameters.
	rx->SetValue(30.0f);
	Param("v.transform.tz")->SetValue(-7.0f);
	SkinEngine::CSkinModel::CState state;
	model->CollectState(state);
	rx->SetValue(-45.0f);
	Param("v.transform.tz")->SetValue(-1.0f);
	model->ApplyState(state);
	EXPECT_NEAR(viewers[0]->GetViewTransform().GetRotationX(), 30.0f, 1e-3f);
	EXPECT_EQ(viewers[0]->GetViewTransform().GetPositionZ(), -7.0f);
}

} // namespace
