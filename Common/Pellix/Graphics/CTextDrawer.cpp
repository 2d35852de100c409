/*
 * Draws a text value and keeps the drawer's size in step with it. Changes to the text value, font
 * or format each invalidate the whole box and re-measure through UpdateAutoSize, which hands the
 * result to SetSize. Colour and background setters skip the redraw when the value is unchanged.
 * Measuring and drawing both read the text through GetLaidOutText, so an over-long text is
 * measured exactly as it is drawn.
 */
#include "Pellix/Graphics/CTextDrawer.h"


#include "Pellix/Graphics/DefaultFont.h"
#include "Pellix/Graphics/IDrawSurface.h"
#include "Platform/Pellix/Graphics/CDrawSurface.h"

#include <cstring>

namespace Pellix
{
namespace Graphics
{

CTextDrawer::CTextDrawer(const Core::TIConstValue<const char*>& text)
    : m_Text(text), m_Font(GetDefaultFont().Clone()), m_TextListener(this, &CTextDrawer::OnTextChanged)
{
	// This listener must be removed in the destructor, or the text value would call into a
	// destroyed drawer.
	m_Text.GetValueChangedEvent().AddListener(&m_TextListener);
	UpdateAutoSize();
}

CTextDrawer::~CTextDrawer()
{
	m_Text.GetValueChangedEvent().RemoveListener(&m_TextListener);
}

void CTextDrawer::SetFont(const IFont& font)
{
	m_Font.reset(font.Clone());
	InvalidateAll();
	UpdateAutoSize();
}

void CTextDrawer::SetTextFormat(const CTextFormat& format)
{
	m_Format = format;
	InvalidateAll();
	UpdateAutoSize();
}

void CTextDrawer::SetTextColor(const CColor& color)
{
	if (color == m_TextColor)
		return;
	m_TextColor = color;
	InvalidateAll();
}

void CTextDrawer::SetBackgroundColor(const CColor& color)
{
	if (color == m_BackgroundColor)
		return;
	m_BackgroundColor = color;
	InvalidateAll();
}

void CTextDrawer::SetTransparentBackground(bool transparent)
{
	if (transparent == m_TransparentBackground)
		return;
	m_TransparentBackground = transparent;
	InvalidateAll();
}

void CTextDrawer::SetAutoSize(bool autoWidth, bool autoHeight)
{
	if (autoWidth == m_AutoWidth && autoHeight == m_AutoHeight)
		return;
	m_AutoWidth = autoWidth;
	m_AutoHeight = autoHeight;
	UpdateAutoSize();
}

void CTextDrawer::SetAutoWidthAndHeight(bool autoSize)
{
	// Returns only when both flags already equal autoSize.
	if (autoSize == m_AutoWidth && m_AutoWidth == m_AutoHeight)
		return;
	m_AutoWidth = autoSize;
	m_AutoHeight = autoSize;
	UpdateAutoSize();
}

Core::C2DPoint CTextDrawer::ComputeTextSize(int maxWidth, IDrawSurface* surface) const
{
	std::string storage;
	return MeasureTextOnSurface(GetLaidOutText(storage), m_Format, maxWidth, m_Font.get(), surface);
}

void CTextDrawer::UpdateAutoSize()
{
	if (!m_AutoWidth && !m_AutoHeight)
		return;
	const Core::C2DPoint current = GetSize();
	// Auto width measures without a limit (0). Otherwise the text wraps at the current width: with
	// width 100 and auto height only, it is measured at 100 and x stays 100.
	Core::C2DPoint size = m_AutoWidth ? ComputeTextSize(0, nullptr) : ComputeTextSize(current.x, nullptr);
	if (!m_AutoHeight)
		size.y = current.y;
	if (!m_AutoWidth)
		size.x = current.x;
	SetSize(size);
}

void CTextDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion*) const
{
	const Core::C2DPoint size = GetSize();
	const Core::C2DRectangle box(0, 0, size.x, size.y);
	// The save and restore bracket the pen and fill changes so the caller gets its colours back.
	surface.SaveState();
	surface.SetPenColor(m_TextColor);
	surface.SetTransparentTextBackground(m_TransparentBackground);
	surface.SetFont(*m_Font);
	// The opaque background is filled first so the text is drawn over it.
	if (!m_TransparentBackground)
	{
		surface.SetFillColor(m_BackgroundColor);
		surface.FillRectangle(box);
	}
	// The storage must outlive DrawTextInBox, since the returned pointer may point into it.
	std::string storage;
	surface.DrawTextInBox(GetLaidOutText(storage), box, m_Format);
	surface.RestoreState();
}

bool CTextDrawer::HitTest(const Core::C2DPoint&) const
{
	return true;
}

bool CTextDrawer::IsTransparent() const
{
	return m_TransparentBackground;
}

const char* CTextDrawer::GetLaidOutText(std::string& storage) const
{
	const char* text = m_Text.GetValue();
	if (text == nullptr)
		return text;
	// The scan stops at kMaxTextBytes + 1 bytes, which is enough to tell whether a cut is needed.
	const size_t length = strnlen(text, kMaxTextBytes + 1);
	if (length <= kMaxTextBytes)
		return text;
	// Say a 3-byte character starts at byte 16382: cut moves from 16384 to 16382, so bytes 0 to
	// 16381 are kept.
	size_t cut = kMaxTextBytes;
	// Back to the first byte of the character the limit falls in (UTF-8 continuation bytes are
	// 10xxxxxx).
	while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
		--cut;
	storage.assign(text, cut);
	return storage.c_str();
}

void CTextDrawer::OnTextChanged()
{
	InvalidateAll();
	UpdateAutoSize();
}

} // namespace Graphics
} // namespace Pellix

