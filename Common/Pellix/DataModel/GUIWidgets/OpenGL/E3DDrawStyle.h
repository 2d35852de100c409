// How a 3-D surface's quads reach the screen: the OpenGL polygon mode it sets.
#pragma once

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

// Any other number draws solid.
enum E3DDrawStyle
{
	k3DDrawStylePoints = 0,
	k3DDrawStyleWireframe = 1,
	k3DDrawStyleSolid = 2
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
