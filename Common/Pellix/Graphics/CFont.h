// Fonts: CFont owns its native font; CSharedFont shares native fonts through the process-wide font
// manager, so that the many texts of a skin in one style hold one native font between them. Both
// listen to their own description and make their native font again on the first request after a
// change.
#pragma once

#include "Pellix/Core/ICommand.h"
#include "Pellix/Graphics/CFontDescription.h"
#include "Pellix/Graphics/IFont.h"

#include <memory>

namespace Pellix
{
namespace Graphics
{

class CFontManager;

class CFont : public CFontDescription, public virtual IFont
{
public:
	// Takes over the caller's reference to the native font (which may be null) and fills the
	// description from it; without one the description keeps the defaults. GetNativeFont gives this
	// font until the description changes.
	explicit CFont(CTFontHandle native = nullptr);
	// A copy of the description; the native font is made on the first request.
	explicit CFont(const IFontDescription& description);
	CFont(const CFont& other);
	CFont& operator=(const CFont&) = delete;
	~CFont() override;

	virtual void AssignFontDescription(const IFont& font);
	virtual void AssignFontDescription(const CFont& font);
	IFont* Clone() const override;
	CTFontHandle GetNativeFont() override;
	CTFontHandle GetNativeFont() const override;
	// Releases the current native font, takes over the given one and refills the description from it
	// (the defaults for none); the font is then up to date.
	virtual void SetNativeFont(CTFontHandle native);
	// The current native font, handed over to the caller; the font forgets it.
	virtual CTFontHandle DetachNativeFont();

private:
	void OnChanged() { m_Dirty = true; }

	mutable CTFontHandle m_Native = nullptr;
	mutable bool m_Dirty = true;
	Core::TCommand<CFont> m_Listener;
};

class CSharedFont : public CFontDescription, public virtual IFont
{
public:
	CSharedFont(CFontManager& manager, const IFontDescription& description);
	explicit CSharedFont(CFontManager& manager);
	CSharedFont(const CSharedFont& other);
	CSharedFont& operator=(const CSharedFont&) = delete;
	~CSharedFont() override;

	virtual void AssignFontDescription(const CSharedFont& font);
	IFont* Clone() const override;
	// The native font the manager shares for the description. After a change the reference held so
	// far goes back to the entry it was taken from.
	CTFontHandle GetNativeFont() override;
	CTFontHandle GetNativeFont() const override;

private:
	void OnChanged() { m_Dirty = true; }
	void GiveBack() const;

	CFontManager& m_Manager;
	mutable CTFontHandle m_Native = nullptr;
	// The description the held reference was acquired under: after a change the current description
	// may name another entry of the manager.
	mutable std::unique_ptr<CFontDescription> m_AcquiredWith;
	mutable bool m_Dirty = true;
	Core::TCommand<CSharedFont> m_Listener;
};

} // namespace Graphics
} // namespace Pellix
