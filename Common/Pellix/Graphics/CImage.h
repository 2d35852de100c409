// Images over a native image shared through a counted record: every clone holds one reference and the
// native image goes with the last.
#pragma once

#include "Pellix/Graphics/CNativeHolder.h"
#include "Pellix/Graphics/IImage.h"

namespace Pellix
{
namespace Graphics
{

class CImage : public virtual IImage
{
public:
	CImage(const CImage&) = delete;
	CImage& operator=(const CImage&) = delete;
	~CImage() override;

	CGImageHandle GetNativeImage() override;
	CGImageHandle GetNativeImage() const override;
	Core::C2DPoint GetSize() const override;
	int GetBitsPerPixel() const override;

protected:
	// A new record over the native image (which may be null), taking over the caller's reference.
	explicit CImage(CGImageHandle native);
	// Shares the record, taking one reference on it.
	explicit CImage(CNativeHolder& holder);
	CNativeHolder& GetHolder() const { return *m_Holder; }

private:
	CNativeHolder* m_Holder;
};

class CSharedImage : public CImage, public virtual ISharedImage
{
public:
	// Takes over the caller's reference to the native image (which may be null).
	explicit CSharedImage(CGImageHandle native) : CImage(native) {}
	// Shares the record, taking one reference on it.
	explicit CSharedImage(CNativeHolder& holder) : CImage(holder) {}

	ISharedImage* Clone() override;
	ISharedImage* Clone() const override;
	int GetReferenceCount() const override;
};

} // namespace Graphics
} // namespace Pellix
