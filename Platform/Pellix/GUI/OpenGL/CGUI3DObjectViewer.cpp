#include "Platform/Pellix/GUI/OpenGL/CGUI3DObjectViewer.h"

namespace Pellix
{
namespace GUI
{
namespace OpenGL
{

CGUI3DObjectViewer::CGUI3DObjectViewer(I3DObject* root)
    : m_Root(root), m_RedrawCommand(this, &CGUI3DObjectViewer::OnRootChanged)
{
	if (m_Root != nullptr)
		m_Root->GetChangedEvent().AddListener(m_RedrawCommand);
}

CGUI3DObjectViewer::~CGUI3DObjectViewer()
{
	if (m_Root == nullptr)
		return;
	m_Root->GetChangedEvent().RemoveListener(&m_RedrawCommand);
	// The view is still there until the widget part goes: a frame drawn meanwhile finds no scene.
	I3DObject* root = m_Root;
	m_Root = nullptr;
	delete root;
}

void CGUI3DObjectViewer::DrawScene()
{
	if (m_Root != nullptr && m_Root->IsVisible())
		m_Root->Draw();
}

} // namespace OpenGL
} // namespace GUI
} // namespace Pellix
