/*
 * Fonts whose description (the CFontDescription base) is the source of truth, with a native font
 * built only when asked for. Each font listens to its description's changed event through
 * OnChanged, and GetNativeFont rebuilds only while m_Dirty is set. CFont creates and releases its
 * own CTFont. CSharedFont borrows one from a CFontManager, keyed by a snapshot of the description,
 * and gives it back before borrowing another and on destruction.
 */
#include "Pellix/Graphics/CFont.h"

#include "Pellix/Graphics/CFontManager.h"
#include "Platform/Pellix/Graphics/CoreTextWrappers.h"
#include "StandIn/CoreText/CTFont.h"

namespace Pellix
{
namespace Graphics
{

CFont::CFont(CTFontHandle native) : m_Native(native), m_Dirty(false), m_Listener(this, &CFont::OnChanged)
{
	// The description is filled in before the listener is added, so this fill marks nothing and
	// the given font is kept.
	if (native != nullptr)
		GetFontDescriptionFromCTFont(native, *this);
	GetChangedEvent().AddListener(&m_Listener);
}

CFont::CFont(const IFontDescription& description)
    : CFontDescription(description), m_Listener(this, &CFont::OnChanged)
{
	GetChangedEvent().AddListener(&m_Listener);
}

CFont::CFont(const CFont& other)
    : IFontDescription(), IFont(), CFontDescription(other), m_Listener(this, &CFont::OnChanged)
{
	GetChangedEvent().AddListener(&m_Listener);
}

CFont::~CFont()
{
	CFRelease(m_Native);
	GetChangedEvent().RemoveListener(&m_Listener);
}

void CFont::AssignFontDescription(const IFont& font)
{
	SetDescription(font);
}

void CFont::AssignFontDescription(const CFont& font)
{
	SetDescription(static_cast<const IFontDescription&>(font));
}

IFont* CFont::Clone() const
{
	return new CFont(*this);
}

CTFontHandle CFont::GetNativeFont()
{
	// Forwards to the const version, which rebuilds through mutable members.
	return static_cast<const CFont*>(this)->GetNativeFont();
}

CTFontHandle CFont::GetNativeFont() const
{
	if (m_Dirty)
	{
		CFRelease(m_Native);
		m_Native = CreateCTFontFromDescription(*this);
		m_Dirty = false;
	}
	return m_Native;
}

void CFont::SetNativeFont(CTFontHandle native)
{
	CFRelease(m_Native);
	m_Native = native;
	if (native != nullptr)
		GetFontDescriptionFromCTFont(native, *this);
	else
		SetDescription(CFontDescription());
	// Clearing m_Dirty after the description is updated keeps the font just set from being
	// rebuilt, whatever the changed event marked.
	m_Dirty = false;
}

CTFontHandle CFont::DetachNativeFont()
{
	// Going through GetNativeFont runs a pending rebuild first. Afterwards the caller owns the
	// font, and GetNativeFont returns null until the description changes.
	CTFontHandle native = GetNativeFont();
	m_Native = nullptr;
	m_Dirty = false;
	return native;
}

CSharedFont::CSharedFont(CFontManager& manager, const IFontDescription& description)
    : CFontDescription(description), m_Manager(manager), m_Listener(this, &CSharedFont::OnChanged)
{
	GetChangedEvent().AddListener(&m_Listener);
}

CSharedFont::CSharedFont(CFontManager& manager) : m_Manager(manager), m_Listener(this, &CSharedFont::OnChanged)
{
	GetChangedEvent().AddListener(&m_Listener);
}

CSharedFont::CSharedFont(const CSharedFont& other)
    : IFontDescription(), IFont(), CFontDescription(other), m_Manager(other.m_Manager),
      m_Listener(this, &CSharedFont::OnChanged)
{
	GetChangedEvent().AddListener(&m_Listener);
}

CSharedFont::~CSharedFont()
{
	GiveBack();
	GetChangedEvent().RemoveListener(&m_Listener);
}

void CSharedFont::GiveBack() const
{
	// Only a font actually acquired is given back, under the description it was acquired with, so
	// later edits to this font do not change the key.
	if (m_AcquiredWith)
		m_Manager.ReleaseNativeFont(*m_AcquiredWith);
	m_AcquiredWith.reset();
	m_Native = nullptr;
}

void CSharedFont::AssignFontDescription(const CSharedFont& font)
{
	SetDescription(static_cast<const IFontDescription&>(font));
}

IFont* CSharedFont::Clone() const
{
	return new CSharedFont(*this);
}

CTFontHandle CSharedFont::GetNativeFont()
{
	return static_cast<const CSharedFont*>(this)->GetNativeFont();
}

CTFontHandle CSharedFont::GetNativeFont() const
{
	if (m_Dirty)
	{
		GiveBack();
		// The key is a copy, because the font's own description may change before GiveBack.
		m_AcquiredWith.reset(new CFontDescription(static_cast<const IFontDescription&>(*this)));
		m_Native = m_Manager.AcquireNativeFont(*m_AcquiredWith);
		m_Dirty = false;
	}
	return m_Native;
}

} // namespace Graphics
} // namespace Pellix
