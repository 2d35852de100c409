/*
 * CImage holds one reference on a counted record around the native image. Its constructors either
 * make a record or join one, and the destructor gives the reference back. Clones are new wrappers
 * on the same record, so the reported count covers every live wrapper.
 */
#include "Pellix/Graphics/CImage.h"

#include "Platform/Pellix/Graphics/CoreGraphicsImageWrappers.h"

namespace Pellix
{
namespace Graphics
{

CImage::CImage(CGImageHandle native) : m_Holder(CNativeHolder::Create(native)) {}

CImage::CImage(CNativeHolder& holder) : m_Holder(&holder)
{
	holder.AddReference();
}

CImage::~CImage()
{
	m_Holder->ReleaseReference();
}

CGImageHandle CImage::GetNativeImage()
{
	return CGAsImage(m_Holder->GetNative());
}

CGImageHandle CImage::GetNativeImage() const
{
	return CGAsImage(m_Holder->GetNative());
}

Core::C2DPoint CImage::GetSize() const
{
	// Straight from the record: every tile of a tiled painter asks.
	return GetCGImageSize(CGAsImage(m_Holder->GetNative()));
}

int CImage::GetBitsPerPixel() const
{
	return GetCGImageBitsPerPixel(GetNativeImage());
}

ISharedImage* CSharedImage::Clone()
{
	// Both overloads share the record, so a clone taken through a const image is counted too.
	return new CSharedImage(GetHolder());
}

ISharedImage* CSharedImage::Clone() const
{
	return new CSharedImage(GetHolder());
}

int CSharedImage::GetReferenceCount() const
{
	return GetHolder().GetReferenceCount();
}

} // namespace Graphics
} // namespace Pellix
