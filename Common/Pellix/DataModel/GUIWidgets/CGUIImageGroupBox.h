// The image group box: a decorative frame of any size made of nine images, four corners drawn once
// and four edges and a centre tiled over the space between them. It binds to no model object and is
// not mouse sensitive unless the skin makes it so.
#pragma once

#include "Pellix/GUI/CLightWidget.h"
#include "Pellix/Graphics/C2DGraphicsBase.h"
#include "Pellix/Graphics/CImageGraphics.h"

namespace Pellix
{
namespace Graphics
{
class ISharedBitmap;
class ISharedImage;
} // namespace Graphics

namespace DataModel
{
namespace GUIWidgets
{

class CImageGroupBoxGraphics : public Graphics::C2DGraphicsBase
{
public:
	enum EPart
	{
		TopLeft = 0,
		TopRight = 1,
		BottomLeft = 2,
		BottomRight = 3,
		Top = 4,
		Left = 5,
		Right = 6,
		Bottom = 7,
		Center = 8,
		PartsCount = 9
	};

	CImageGroupBoxGraphics();

	// A part index outside 0..8 is ignored. The whole box is repainted, but the parts keep their
	// places until the next SetSize.
	void SetImage(int part, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask);
	void SetAlphaImage(int part, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask,
	                   unsigned char alpha);

	// Lays the parts out again on every call, also for an unchanged size.
	void SetSize(const Core::C2DPoint& size) override;
	// Each part over its own rectangle, in index order, later parts over earlier ones.
	void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const override;
	// A part is hit where it is drawn: inside its rectangle, at the point relative to its position.
	bool HitTest(const Core::C2DPoint& point) const override;
	// True when a part shows through, or when the part images leave gaps between them.
	bool IsTransparent() const override;

	// Where a part is drawn and at what size; (0, 0) for both before the first SetSize.
	Core::C2DRectangle GetPartRectangle(int part) const;

private:
	void Layout();

	Graphics::CImageGraphics m_Parts[PartsCount];
	Core::C2DPoint m_Positions[PartsCount];
	Core::C2DPoint m_Sizes[PartsCount];
};

class CGUIImageGroupBox : public GUI::CLightWidget
{
public:
	CGUIImageGroupBox();
	~CGUIImageGroupBox() override;

	CImageGroupBoxGraphics* GetGraphics() override { return &m_Painter; }
	const CImageGroupBoxGraphics* GetGraphics() const override { return &m_Painter; }

private:
	CImageGroupBoxGraphics m_Painter;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
