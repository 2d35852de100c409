// Bitmaps over native bitmap contexts: the plain bitmap, the shared bitmap whose clones share the
// pixels through one counted holder, the bitmap made at a given size and depth, and the adapter that
// views pixels it does not own (a drawing surface's context).
#pragma once

#include "Pellix/Graphics/CNativeHolder.h"
#include "Pellix/Graphics/IBitmap.h"

namespace Pellix
{
namespace Graphics
{

class CBitmap : public virtual IBitmap
{
public:
	// Takes over the caller's reference to the context (which may be null).
	explicit CBitmap(CGContextHandle native = nullptr);
	CBitmap(const CBitmap&) = delete;
	CBitmap& operator=(const CBitmap&) = delete;
	~CBitmap() override;

	CGContextHandle GetNativeBitmap() const override;
	Core::C2DPoint GetSize() const override;
	int GetBitsPerPixel() const override;
	const void* GetConstBits() const override;
	void* GetBits() override;
	IDrawSurface* CreateDrawSurface() override;
	IDrawSurface* CreateConstDrawSurface() const override;
	void Clear() override;
	// A shared image over the same pixels (no copy); an image without native image when there is no
	// native bitmap.
	IImage* CreateImage() const override;
	IRGBPixelAccess* CreatePixelAccess() override;
	IRGBPixelAccess* CreateConstPixelAccess() const override;

	// Lets go of the current holder and makes a new one over the context, taking over the caller's
	// reference.
	virtual void SetNativeBitmap(CGContextHandle native);
	// A new zeroed native bitmap of the size at the current depth (the old pixels are not copied);
	// nothing for the current size; empty for a side of 0 or less.
	void Resize(const Core::C2DPoint& size);

protected:
	// Shares the holder, taking one reference on it.
	explicit CBitmap(CNativeHolder& holder);
	CNativeHolder& GetHolder() const { return *m_Holder; }

private:
	void LetGoOfHolder();

	CNativeHolder* m_Holder;
};

class CSharedBitmap : public CBitmap, public virtual ISharedBitmap
{
public:
	explicit CSharedBitmap(CGContextHandle native = nullptr) : CBitmap(native) {}

	// A new bitmap sharing this one's holder, owned by the caller.
	ISharedBitmap* Clone() override;
	ISharedBitmap* Clone() const override;
	int GetReferenceCount() const override;

protected:
	explicit CSharedBitmap(CNativeHolder& holder) : CBitmap(holder) {}
};

class CDIBBitmap : public CSharedBitmap
{
public:
	// Depth 1 gives the 8-bit grey layout and 24 the 32-bit one. An empty size gives a bitmap without
	// native bitmap that Resize can fill later.
	CDIBBitmap(const Core::C2DPoint& size, int bitsPerPixel);

	// The native bitmap's depth while there is one, else the depth asked for.
	int GetBitsPerPixel() const override;

private:
	mutable int m_BitsPerPixel;
};

class CBitmapAdapter : public CBitmap
{
public:
	// Takes no reference on the context: its owner detaches it before deleting the adapter or giving
	// it another context, so that neither the context nor its pixels go with the adapter.
	explicit CBitmapAdapter(CGContextHandle native) : CBitmap(native) {}

	CGContextHandle DetachNativeBitmap();
};

} // namespace Graphics
} // namespace Pellix
