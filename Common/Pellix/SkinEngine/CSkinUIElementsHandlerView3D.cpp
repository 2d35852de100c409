// VIEW_3D: an OpenGL view of a scene that the 3-D object elements nested in it fill; it publishes its
// scale and viewpoint (persistent on request) and the OpenGL texts of its context.
#include "Pellix/SkinEngine/CSkinUIElementsHandler.h"

#include "Pellix/Containers/NamedAttributesFunctions.h"
#include "Pellix/GUI/OpenGL/C3DCompositeObject.h"
#include "Pellix/Graphics/CPixelBudget.h"
#include "Pellix/SkinEngine/ISkinUI.h"
#include "Pellix/SkinEngine/View3DPropertyPublishers.h"
#include "Platform/Pellix/GUI/OpenGL/CGUI3DObjectViewer.h"

#include <algorithm>
#include <string>

namespace Pellix
{
namespace SkinEngine
{

namespace
{
// A view's buffer counts while the view lives: the bytes go back when the skin UI that holds the view
// lets go of it, which for a collection item is when the item goes, long before the skin does.
class CGiveBackPixelsCommand : public Core::ICommand
{
public:
	CGiveBackPixelsCommand(Graphics::CSkinPixelBudget& budget, size_t bytes)
	    : m_Budget(budget), m_Bytes(bytes)
	{
	}
	void Execute() override
	{
		m_Budget.Give(m_Bytes);
		m_Bytes = 0;
	}

private:
	Graphics::CSkinPixelBudget& m_Budget;
	size_t m_Bytes;
};
} // namespace

bool CSkinUIElementsHandler::BeginView3d(const IAttributes& attributes)
{
	PushStyle(attributes);
	if (GetCurrent3DParent() != nullptr)
	{
		AddMessage(0, "Cannot instantiate a 3D viewer within another");
		return false;
	}
	GUI::OpenGL::C3DCompositeObject* scene = new GUI::OpenGL::C3DCompositeObject();
	Push3DParent(scene);
	GUI::OpenGL::CGUI3DObjectViewer* viewer = new GUI::OpenGL::CGUI3DObjectViewer(scene);
	GUI::OpenGL::COpenGLViewTransform& view = viewer->GetViewTransform();
	view.SetScaleX(Containers::GetFloatAttribute(attributes, "x_ratio", 1.0f));
	view.SetScaleY(Containers::GetFloatAttribute(attributes, "y_ratio", 1.0f));
	view.SetScaleZ(Containers::GetFloatAttribute(attributes, "z_ratio", 1.0f));
	view.SetDefaultPositionX(Containers::GetFloatAttribute(attributes, "transform.tx", 0.0f));
	view.SetDefaultPositionY(Containers::GetFloatAttribute(attributes, "transform.ty", 0.0f));
	view.SetDefaultPositionZ(Containers::GetFloatAttribute(attributes, "transform.tz", -2.0f));
	view.SetDefaultRotationX(Containers::GetFloatAttribute(attributes, "transform.rx", 0.0f));
	view.SetDefaultRotationY(Containers::GetFloatAttribute(attributes, "transform.ry", 0.0f));
	view.SetDefaultRotationZ(Containers::GetFloatAttribute(attributes, "transform.rz", 0.0f));
	// The defaults become the view before anything is published: they are the parameters' defaults.
	view.ResetView();

	int width = ReadPixelSize(attributes, "width");
	int height = ReadPixelSize(attributes, "height");
	// The view's off-screen buffer counts with the skin's pixels: a view past them is left out, at
	// no size.
	const size_t bytes = static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)) * 4;
	if (!GetPixelBudget().Take(bytes))
	{
		const std::string text = "VIEW_3D: " + std::to_string(width) + " x " + std::to_string(height) +
		                         " pixels do not fit in the " + std::to_string(GetPixelBudget().GetLimit() >> 20) +
		                         " MiB the skin's images and 3-D views may take: the view is left out";
		WarnOnce(text);
		width = 0;
		height = 0;
	}
	else if (bytes > 0)
		m_SkinUI.AddDisconnectCommand(new CGiveBackPixelsCommand(GetPixelBudget(), bytes));
	viewer->SetSize(Core::C2DPoint(width != -1 ? width : 0, height != -1 ? height : 0));
	const bool persistent = Containers::IsAttributeEqual(attributes, "persistent_viewpoint", "true");

	bool published = true;
	const char* id = attributes.GetValue("id");
	if (id != nullptr && id[0] != '\0')
	{
		const SPublication where = GetPublication(attributes);
		for (int axis = 0; axis < 3; ++axis)
			published = PublishViewScale(where, view, axis) && published;
		static const char* const kRotations[3] = {".transform.rx", ".transform.ry", ".transform.rz"};
		static const char* const kPositions[3] = {".transform.tx", ".transform.ty", ".transform.tz"};
		for (int axis = 0; axis < 3; ++axis)
		{
			published = PublishViewRotation(where, view, axis) && published;
			if (persistent)
				m_ModelFactory.AddPersistentObjectId((std::string(id) + kRotations[axis]).c_str());
		}
		for (int axis = 0; axis < 3; ++axis)
		{
			published = PublishViewPosition(where, view, axis) && published;
			if (persistent)
				m_ModelFactory.AddPersistentObjectId((std::string(id) + kPositions[axis]).c_str());
		}
		published = PublishGLVendor(where, *viewer) && published;
		published = PublishGLRenderer(where, *viewer) && published;
		published = PublishGLVersion(where, *viewer) && published;
	}
	const bool read = ReadWidgetAttributes(*viewer, attributes);
	const bool attached =
	    AttachNativeWidget(viewer, attributes, viewer->GetSize(), width == -1, height == -1, true);
	return read && published && attached;
}

bool CSkinUIElementsHandler::EndView3d()
{
	Pop3DParent();
	PopParent();
	PopStyle();
	return true;
}

} // namespace SkinEngine
} // namespace Pellix
