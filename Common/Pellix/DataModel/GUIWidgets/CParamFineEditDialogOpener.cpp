#include "Pellix/DataModel/GUIWidgets/CParamFineEditDialogOpener.h"

#include <atomic>

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{
// Constant-initialised: a maker installed by another unit's start-up finds it ready.
std::atomic<IParamFineEditDialogMaker*> s_Maker{nullptr};
} // namespace

IParamFineEditDialogMaker* SetParamFineEditDialogMaker(IParamFineEditDialogMaker* maker)
{
	return s_Maker.exchange(maker);
}

CParamFineEditDialogOpener::~CParamFineEditDialogOpener() = default;

void CParamFineEditDialogOpener::Open(GUI::CLightWidget& widget, Controls::IParamControl& control,
                                      const Core::C2DPoint& screenPosition)
{
	// The previous dialog goes first, ending its gesture before the new one starts its own.
	m_Dialog.reset();
	if (IParamFineEditDialogMaker* maker = s_Maker.load())
		m_Dialog.reset(maker->OpenParamFineEditDialog(widget, control, screenPosition));
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
