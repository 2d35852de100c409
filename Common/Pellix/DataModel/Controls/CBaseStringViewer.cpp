/*
 * Forwards one string object's text and info and re-fires its value-changed through the viewer's
 * own event; SetString moves the single listener from string to string.
 */
#include "Pellix/DataModel/Controls/CBaseStringViewer.h"

#include "Pellix/Core/CCharString.h"

namespace Pellix
{
namespace DataModel
{
namespace Controls
{

CBaseStringViewer::CBaseStringViewer(const IConstCaptureString& string)
    : m_Capturing(false), m_String(&string),
      m_ValueListener(&m_ValueChangedEvent, &Core::CEventProvider::Notify)
{
	// m_String already points at this string, so this only adds the listener, and the equal texts
	// fire nothing.
	SetString(string);
}

CBaseStringViewer::~CBaseStringViewer()
{
	m_String->GetValueChangedEvent().RemoveListener(&m_ValueListener);
}

void CBaseStringViewer::SetString(const IConstCaptureString& string)
{
	m_String->GetValueChangedEvent().RemoveListener(&m_ValueListener);
	// Copied because the old text is compared after the switch.
	const Core::CCharString before(m_String->GetValue());
	m_String = &string;
	m_String->GetValueChangedEvent().AddListener(&m_ValueListener);
	if (before != m_String->GetValue())
		m_ValueChangedEvent.Notify();
}

} // namespace Controls
} // namespace DataModel
} // namespace Pellix
