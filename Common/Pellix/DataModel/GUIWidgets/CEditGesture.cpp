#include "Pellix/DataModel/GUIWidgets/CEditGesture.h"

#include "Pellix/Core/ICapture.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

void CEditGesture::Begin(Core::ICapture& target)
{
	if (m_Target == &target)
		return;
	End();
	if (target.IsCapturing())
		return;
	m_Target = &target;
	target.StartCapture();
}

void CEditGesture::End()
{
	Core::ICapture* const target = m_Target;
	if (target == nullptr)
		return;
	// Forgotten first: ending the gesture notifies listeners, which may edit again.
	m_Target = nullptr;
	target->StopCapture();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
