#include "Pellix/DataModel/Objects/CMultipleCaptureStringLink.h"

#include <cstring>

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

namespace
{
// Appends at most what keeps the text within the limit; false once the text is full.
bool AppendWithin(Core::CCharString& text, const char* piece)
{
	const int32_t room = CMultipleCaptureStringLink::kMaxTextLength - text.GetLength();
	const size_t length = piece != nullptr ? std::strlen(piece) : 0;
	if (length <= static_cast<size_t>(room))
	{
		text.Append(piece);
		return true;
	}
	// UTF-8: a byte 10xxxxxx continues a character, so the cut goes before the character it belongs to.
	int32_t cut = room;
	while (cut > 0 && (static_cast<unsigned char>(piece[cut]) & 0xC0) == 0x80)
		--cut;
	text.Append(piece, cut);
	return false;
}
} // namespace

void CMultipleCaptureStringLink::Update(const IConstCaptureString*)
{
	Core::CCharString joined;
	for (std::size_t i = 0; i < m_Sources.size(); ++i)
	{
		if (i > 0 && !AppendWithin(joined, m_Separator.GetString()))
			break;
		if (!AppendWithin(joined, m_Sources[i].source->GetValue()))
			break;
	}
	// Copying a long text costs more than a number: it counts as several updates of the cascade.
	CLinkUpdateScope::Charge(joined.GetLength() / 1024);
	// The joined text is a copy of its own: writing a destination that is also a source is safe.
	for (std::size_t i = 0; i < m_Destinations.size(); ++i)
		m_Destinations[i]->SetValue(joined.GetString());
}

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
