#include "Pellix/GUI/OpenGL/C3DCompositeObject.h"

namespace Pellix
{
namespace GUI
{
namespace OpenGL
{

void C3DCompositeObject::DrawContent() {}

} // namespace OpenGL
} // namespace GUI
} // namespace Pellix
