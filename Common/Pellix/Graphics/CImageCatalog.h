// A numbered set of image slots (one per widget state), each empty or holding an element that owns a
// clone of its image and of its mask. Indexes outside 0..count-1 and empty slots draw nothing, have
// size (0, 0), are transparent and are never hit.
#pragma once

#include "Pellix/Core/TDynamicVector.h"
#include "Pellix/Graphics/CImageElement.h"

#include <cstdint>
#include <memory>

namespace Pellix
{
namespace Graphics
{

class ISharedBitmap;
class ISharedImage;

class CImageCatalog
{
public:
	// Slot counts come from skins: larger counts are held at this.
	static constexpr int32_t kMaxCount = 65536;

	// That many empty slots (a negative count gives none).
	explicit CImageCatalog(int32_t count);
	CImageCatalog(const CImageCatalog&) = delete;
	CImageCatalog& operator=(const CImageCatalog&) = delete;
	// Deletes every element.
	virtual ~CImageCatalog();

	int32_t GetCount() const { return m_Elements.GetSize(); }
	// Replaces the slot's element with one holding clones of the image and of the mask (which may be
	// null); the caller keeps its own references. An invalid index does nothing.
	void SetNormalImage(int32_t index, const ISharedImage& image, const ISharedBitmap* mask);
	void SetAlphaImage(int32_t index, const ISharedImage& image, const ISharedBitmap* mask,
	                   unsigned char alpha);
	// The same with references the caller hands over (the mask may be null): no clones are made. An
	// invalid index releases them.
	void AdoptNormalImage(int32_t index, std::unique_ptr<ISharedImage> image,
	                      std::unique_ptr<ISharedBitmap> mask);
	void AdoptAlphaImage(int32_t index, std::unique_ptr<ISharedImage> image,
	                     std::unique_ptr<ISharedBitmap> mask, unsigned char alpha);
	// The part of the image under the source rectangle, its corner at the destination.
	void DrawImage(int32_t index, IDrawSurface& surface, const Core::C2DRectangle& source,
	               const Core::C2DPoint& destination) const;
	// DrawImage for a non-empty source the caller has found inside the image (a tiled painter's tiles).
	void DrawImagePartInside(int32_t index, IDrawSurface& surface, const Core::C2DRectangle& source,
	                         const Core::C2DPoint& destination) const;
	Core::C2DPoint GetImageSize(int32_t index) const;
	bool IsImageTransparent(int32_t index) const;
	// Whether point - origin hits the image: with a mask, where the mask's grey (R + 2G + B) / 4 over 255
	// is strictly above the threshold; without one, anywhere inside the image.
	bool HitTest(int32_t index, const Core::C2DPoint& point, const Core::C2DPoint& origin,
	             float threshold) const;
	// Both slots filled and showing the same native image.
	bool IsSameImage(int32_t first, int32_t second) const;
	// The slot must be filled.
	const IImage& GetElementImage(int32_t index) const;
	// The slot's element; null for an empty slot or an invalid index.
	const CImageElement* GetElement(int32_t index) const
	{
		return index >= 0 && index < m_Elements.GetSize() ? m_Elements[index] : nullptr;
	}

protected:
	// Deletes the elements at and beyond the count, then resizes; new slots are empty.
	void Resize(int32_t count);

private:
	void SetElement(int32_t index, CImageElement* element);

	Core::TDynamicVector<CImageElement*> m_Elements;
};

// A catalog whose number of slots can change.
class CDynamicImageCatalog : public CImageCatalog
{
public:
	explicit CDynamicImageCatalog(int32_t count = 0) : CImageCatalog(count) {}

	// Slots below the new count keep their elements.
	void SetCount(int32_t count) { Resize(count); }
};

} // namespace Graphics
} // namespace Pellix
