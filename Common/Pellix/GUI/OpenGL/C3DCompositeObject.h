// A 3-D object that only groups its children: the root of every viewer's scene.
#pragma once

#include "Pellix/GUI/OpenGL/C3DObjectBase.h"

namespace Pellix
{
namespace GUI
{
namespace OpenGL
{

class C3DCompositeObject : public C3DObjectBase
{
public:
	void DrawContent() override;
};

} // namespace OpenGL
} // namespace GUI
} // namespace Pellix
