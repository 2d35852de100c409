#include "Pellix/DataModel/Objects/CMultipleCaptureStringLink.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

void CMultipleCaptureStringLink::SetSeparator(const char* separator)
{
	if (m_Separator == separator)
		return;
	m_Separator = separator;
	if (IsEnabled() && !m_TriggerOnModify)
		UpdateGuarded(nullptr);
}

void CMultipleCaptureStringLink::Update(const IConstCaptureString*)
{
	Core::CCharString joined;
	for (std::size_t i = 0; i < m_Sources.size(); ++i)
	{
		if (i > 0)
			joined.Append(m_Separator.GetString());
		joined.Append(m_Sources[i].source->GetValue());
	}
	// The joined text is a copy of its own: writing a destination that is also a source is safe.
	for (std::size_t i = 0; i < m_Destinations.size(); ++i)
		m_Destinations[i]->SetValue(joined.GetString());
}

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
