// The painter of a text: shows the current value of a text value in a font and colours, laid out in
// its box by a text format, and optionally sizes itself to the text. Every text on screen goes
// through it.
#pragma once


#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/TValue.h"
#include "Pellix/Graphics/C2DGraphicsBase.h"
#include "Pellix/Graphics/CTextFormat.h"
#include "Pellix/Graphics/IFont.h"

#include <memory>
#include <string>

namespace Pellix
{
namespace Graphics
{

class IDrawSurface;

class CTextDrawer : public C2DGraphicsBase
{
public:
	// The text must outlive the drawer. Starts with a clone of the default font, black text on an
	// opaque black background, single line centred both ways, auto width and height on, and takes
	// the size of its text at once.
	explicit CTextDrawer(const Core::TIConstValue<const char*>& text);
	~CTextDrawer() override;

	const IFont& GetFont() const { return *m_Font; }
	// Keeps a clone; always redraws and re-measures (fonts are not compared).
	void SetFont(const IFont& font);
	const CTextFormat& GetTextFormat() const { return m_Format; }
	// Stored without comparison; always redraws and re-measures.
	void SetTextFormat(const CTextFormat& format);
	const CColor& GetTextColor() const { return m_TextColor; }
	void SetTextColor(const CColor& color);
	void SetBackgroundColor(const CColor& color);
	void SetTransparentBackground(bool transparent);
	void SetAutoSize(bool autoWidth, bool autoHeight);
	// Both auto flags to one value.
	void SetAutoWidthAndHeight(bool autoSize);

	// The most bytes of its text a drawer lays out: texts come from skins and models, and a longer one
	// is cut (at a character boundary) rather than let one text stall measuring and drawing.
	static const size_t kMaxTextBytes = 16384;

	// The text's extent in the drawer's font and format, limited to maxWidth (0: no limit), measured
	// on the surface or, without one, on a small bitmap.
	Core::C2DPoint ComputeTextSize(int maxWidth, IDrawSurface* surface) const;
	// Takes the text's size along the axes whose auto flag is on.
	void UpdateAutoSize();

	// The region is ignored: the whole box is drawn.
	void Draw(IDrawSurface& surface, const ISimple2DRegion* region) const override;
	// A text takes the mouse over its whole rectangle (and beyond).
	bool HitTest(const Core::C2DPoint& point) const override;
	bool IsTransparent() const override;

private:
	void OnTextChanged();
	// The text as laid out: the value itself, or its first kMaxTextBytes bytes (whole characters)
	// copied into the storage.
	const char* GetLaidOutText(std::string& storage) const;

	const Core::TIConstValue<const char*>& m_Text;
	std::unique_ptr<IFont> m_Font;
	CTextFormat m_Format{CTextFormat::SingleLine, CTextFormat::VCenter, CTextFormat::HCenter};
	CColor m_TextColor{0, 0, 0};
	CColor m_BackgroundColor{0, 0, 0};
	bool m_TransparentBackground = false;
	bool m_AutoWidth = true;
	bool m_AutoHeight = true;
	Core::TCommand<CTextDrawer> m_TextListener;
};

} // namespace Graphics
} // namespace Pellix

