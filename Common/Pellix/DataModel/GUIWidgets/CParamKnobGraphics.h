// The painter of film-strip knobs and image parameter buttons: one strip per look of the pushable
// state, of which it shows the frame that the parameter's normalised position selects.
#pragma once

#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/TValue.h"
#include "Pellix/DataModel/GUIWidgets/CParamFilmStripGraphics.h"
#include "Pellix/DataModel/GUIWidgets/CPushableWidgetState.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

// The slots of the strips are the looks, 0 to 4.
class CParamKnobGraphics : public CParamFilmStripGraphics
{
public:
	// Neither is owned; both must outlive the painter. Starts with one frame per strip, so frame 0
	// shows until the owner sets the count.
	CParamKnobGraphics(Controls::IParamViewer& viewer,
	                   const Core::TIConstValue<PushableWidget::EStateValue>& state);
	~CParamKnobGraphics() override;

	// Selects the frame of the viewer's position and the strip of the look. The strip is repainted
	// only when the new look shows another image.
	void OnValueChanged();

	// Frames per strip, held to 1..32767; also the viewer's step count. The frame is chosen again for
	// the new count.
	void SetImagesCount(int32_t count);

private:
	const Core::TIConstValue<PushableWidget::EStateValue>* m_State;
	// Hears every move of the position.
	Core::TMethodCommand<CParamKnobGraphics, &CParamKnobGraphics::OnValueChanged> m_ValueCommand;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
