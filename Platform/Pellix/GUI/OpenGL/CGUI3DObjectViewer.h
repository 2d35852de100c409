// The 3-D viewer that skins create: an OpenGL widget whose scene is a tree of 3-D objects under one
// root, redrawn whenever an object of the tree changes.
#pragma once

#include "Pellix/Core/ICommand.h"
#include "Pellix/GUI/OpenGL/I3DObject.h"
#include "Platform/Pellix/GUI/OpenGL/COpenGLWidget.h"

namespace Pellix
{
namespace GUI
{
namespace OpenGL
{

class CGUI3DObjectViewer : public COpenGLWidget
{
public:
	// Takes ownership of the root (the skin engine passes a new C3DCompositeObject); null is taken as
	// an empty scene.
	explicit CGUI3DObjectViewer(I3DObject* root);
	// Stops listening to the root, then deletes it with its children, then the widget goes.
	~CGUI3DObjectViewer() override;
	CGUI3DObjectViewer(const CGUI3DObjectViewer&) = delete;
	CGUI3DObjectViewer& operator=(const CGUI3DObjectViewer&) = delete;

	I3DObject* GetRootObject() const { return m_Root; }

	// The root's tree when the root is visible; the objects set their own colours.
	void DrawScene() override;

private:
	void OnRootChanged() { Invalidate(); }

	I3DObject* m_Root;
	Core::TCommand<CGUI3DObjectViewer> m_RedrawCommand;
};

} // namespace OpenGL
} // namespace GUI
} // namespace Pellix
