/*
 * Builds the linear meter's viewer, then its painter on the viewer and the widget's state, and
 * keeps the painter connected while the widget lives.
 */
#include "Pellix/DataModel/GUIWidgets/CGUIImageParamLinearMeter.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

CGUIImageParamLinearMeter::CGUIImageParamLinearMeter(const IConstCaptureParam& param)
    : m_Viewer(param), m_Painter(m_Viewer, GetWidgetState())
{
	// Brings the painter to the current look and position before any change is reported.
	m_Painter.OnStateChanged();
	m_Painter.OnPositionChanged();
	SetMouseSensitive(false);
	ConnectGraphics();
}

CGUIImageParamLinearMeter::~CGUIImageParamLinearMeter()
{
	DisconnectGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
