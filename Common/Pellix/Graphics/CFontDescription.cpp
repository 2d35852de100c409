/*
 * Stores the nine font fields and fires the changed event once for each real change. Each setter
 * compares before it writes, and SetDescription copies every field under a single notification.
 * Escapements are compared with SameEscapement, which treats NaN as equal to anything, so NaN
 * never enters through a setter. The constructors and SetDescription drop NaN as well, which keeps
 * the stored escapement a number.
 */
#include "Pellix/Graphics/CFontDescription.h"

#include <cstring>

namespace Pellix
{
namespace Graphics
{

namespace
{

float NumberOrZero(float value)
{
	// NaN is the only value unequal to itself, so it alone becomes 0.
	return value == value ? value : 0.0f;
}

bool SameEscapement(float first, float second)
{
	// Neither less nor greater: 0.0 and -0.0 count as the same, and so does any comparison with
	// NaN, which is why SetEscapement(NaN) changes nothing.
	return !(first < second) && !(first > second);
}

} // namespace

CFontDescription::CFontDescription() = default;

CFontDescription::CFontDescription(const IFontDescription& other)
    : m_FaceName(other.GetFaceName()), m_Width(other.GetWidth()), m_Height(other.GetHeight()),
      m_Quality(other.GetQuality()), m_Weight(other.GetWeight()), m_Italic(other.IsItalic()),
      m_Underline(other.IsUnderline()), m_StrikeOut(other.IsStrikeOut()), m_Escapement(NumberOrZero(other.GetEscapement()))
{
}

// Delegates to the interface constructor; the new description's changed event is
// default-constructed, not taken from the other.
CFontDescription::CFontDescription(const CFontDescription& other)
    : CFontDescription(static_cast<const IFontDescription&>(other))
{
}

void CFontDescription::SetFaceName(const char* name)
{
	// A null name compares as the empty face, the same way Equals treats it.
	if (m_FaceName == (name != nullptr ? name : ""))
		return;
	m_FaceName = name;
	Changed();
}

const char* CFontDescription::GetFaceName() const
{
	return m_FaceName.GetString();
}

void CFontDescription::SetWidth(int width)
{
	if (m_Width == width)
		return;
	m_Width = width;
	Changed();
}

int CFontDescription::GetWidth() const
{
	return m_Width;
}

void CFontDescription::SetHeight(int height)
{
	if (m_Height == height)
		return;
	m_Height = height;
	Changed();
}

int CFontDescription::GetHeight() const
{
	return m_Height;
}

void CFontDescription::SetQuality(int quality)
{
	if (m_Quality == quality)
		return;
	m_Quality = quality;
	Changed();
}

int CFontDescription::GetQuality() const
{
	return m_Quality;
}

void CFontDescription::SetWeight(int weight)
{
	if (m_Weight == weight)
		return;
	m_Weight = weight;
	Changed();
}

int CFontDescription::GetWeight() const
{
	return m_Weight;
}

void CFontDescription::SetItalic(bool italic)
{
	if (m_Italic == italic)
		return;
	m_Italic = italic;
	Changed();
}

bool CFontDescription::IsItalic() const
{
	return m_Italic;
}

void CFontDescription::SetUnderline(bool underline)
{
	if (m_Underline == underline)
		return;
	m_Underline = underline;
	Changed();
}

bool CFontDescription::IsUnderline() const
{
	return m_Underline;
}

void CFontDescription::SetStrikeOut(bool strikeOut)
{
	if (m_StrikeOut == strikeOut)
		return;
	m_StrikeOut = strikeOut;
	Changed();
}

bool CFontDescription::IsStrikeOut() const
{
	return m_StrikeOut;
}

void CFontDescription::SetEscapement(float escapement)
{
	if (SameEscapement(m_Escapement, escapement))
		return;
	m_Escapement = escapement;
	Changed();
}

float CFontDescription::GetEscapement() const
{
	return m_Escapement;
}

bool CFontDescription::Equals(const IFontDescription& other) const
{
	const char* face = other.GetFaceName();
	// Unlike the font manager's key, width, quality, underline and strike-out take part here, so a
	// change to any of them makes SetDescription copy and notify.
	return m_FaceName == (face != nullptr ? face : "") && m_Width == other.GetWidth() &&
	       m_Height == other.GetHeight() && m_Quality == other.GetQuality() && m_Weight == other.GetWeight() &&
	       m_Italic == other.IsItalic() && m_Underline == other.IsUnderline() &&
	       m_StrikeOut == other.IsStrikeOut() && SameEscapement(m_Escapement, other.GetEscapement());
}

void CFontDescription::SetDescription(const IFontDescription& other)
{
	// Self-assignment and an equal description return without firing, so listeners rebuild their
	// native font only on a real change.
	if (&other == this || Equals(other))
		return;
	const float escapement = other.GetEscapement();
	// The remaining fields follow with no event in between; the single Changed at the end fires
	// after all are written, so listeners never see a half-copied description.
	if (escapement == escapement)
		m_Escapement = escapement;
	m_FaceName = other.GetFaceName();
	m_Height = other.GetHeight();
	m_Italic = other.IsItalic();
	m_Quality = other.GetQuality();
	m_StrikeOut = other.IsStrikeOut();
	m_Underline = other.IsUnderline();
	m_Weight = other.GetWeight();
	m_Width = other.GetWidth();
	Changed();
}

void CFontDescription::SetDescription(const CFontDescription& other)
{
	SetDescription(static_cast<const IFontDescription&>(other));
}

} // namespace Graphics
} // namespace Pellix
