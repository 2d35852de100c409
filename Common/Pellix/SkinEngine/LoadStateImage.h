// The image of one state of an image widget (or one part of a group box frame), read from the
// element's image attribute and installed in the painter's image set.
#pragma once

#include "Pellix/Containers/INamedAttributes.h"
#include "Pellix/Graphics/IBitmap.h"
#include "Pellix/Graphics/IImage.h"

#include <memory>
#include <utility>

namespace Pellix
{
namespace SkinEngine
{

namespace StateImage
{
// An image set's plain setter: SetNormalImage where it has one (catalogs, the pushable painter),
// else SetImage (meters, group boxes).
template <class ImageSet>
auto SetPlainImage(ImageSet& images, int index, const Graphics::ISharedImage& image,
                   const Graphics::ISharedBitmap* hitBitmap, int)
    -> decltype(images.SetNormalImage(index, image, hitBitmap), void())
{
	images.SetNormalImage(index, image, hitBitmap);
}
template <class ImageSet>
void SetPlainImage(ImageSet& images, int index, const Graphics::ISharedImage& image,
                   const Graphics::ISharedBitmap* hitBitmap, long)
{
	images.SetImage(index, image, hitBitmap);
}
// Sets that take over the loader's references skip a clone and a release of each: theirs is the
// same outcome as keeping clones and releasing the originals.
template <class ImageSet>
auto InstallImage(ImageSet& images, int index, bool masked, std::unique_ptr<Graphics::ISharedImage>& image,
                  std::unique_ptr<Graphics::ISharedBitmap>& hitBitmap, int)
    -> decltype(images.AdoptAlphaImage(index, std::move(image), std::move(hitBitmap), 255),
                images.AdoptNormalImage(index, std::move(image), std::move(hitBitmap)), void())
{
	if (masked)
		images.AdoptAlphaImage(index, std::move(image), std::move(hitBitmap), 255);
	else
		images.AdoptNormalImage(index, std::move(image), std::move(hitBitmap));
}
template <class ImageSet>
void InstallImage(ImageSet& images, int index, bool masked, std::unique_ptr<Graphics::ISharedImage>& image,
                  std::unique_ptr<Graphics::ISharedBitmap>& hitBitmap, long)
{
	if (masked)
		images.SetAlphaImage(index, *image, hitBitmap.get(), 255);
	else
		SetPlainImage(images, index, *image, hitBitmap.get(), 0);
}
} // namespace StateImage

// The loader resolves and loads the image attribute named by the joined parts, with the element's
// own fallbacks (shorter names, a mask file): bool (attributes, parts, ISharedImage*& image,
// ISharedBitmap*& hitBitmap), true when the image carries alpha (its own or a mask file's). The image
// and the hit-test bitmap it gives (either may be null) are the caller's.
//
// An image with alpha goes in with a constant alpha of 255, any other as a plain image, both with the
// hit-test bitmap; the image set keeps references of its own. False, with nothing installed, when
// no image was obtained. Whatever the loader gave is released on every path.
template <class ImageSet, class Loader, class Parts>
bool LoadStateImage(ImageSet& images, Loader&& load, const Containers::IConstNamedAttributes& attributes,
                    const Parts& parts, int index)
{
	Graphics::ISharedImage* loadedImage = nullptr;
	Graphics::ISharedBitmap* loadedBitmap = nullptr;
	const bool masked = load(attributes, parts, loadedImage, loadedBitmap);
	std::unique_ptr<Graphics::ISharedImage> image(loadedImage);
	std::unique_ptr<Graphics::ISharedBitmap> hitBitmap(loadedBitmap);
	if (image == nullptr)
		return false;
	StateImage::InstallImage(images, index, masked, image, hitBitmap, 0);
	return true;
}

} // namespace SkinEngine
} // namespace Pellix
