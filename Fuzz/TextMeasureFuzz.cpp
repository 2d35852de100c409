// Texts of skins and parameters (arbitrary bytes, often not UTF-8) measured and drawn at arbitrary
// escapements and alignments: through MeasureText and the extents on a surface without pixels, and
// through DrawText and DrawTextInBox on a small bitmap, whose glyph drawing is then exercised too.
// Extents are never negative; text that is not UTF-8 measures (0, 0); an escapement of 0 leaves the
// extent as measured and 90 swaps it.
#include "FuzzSupport.h"
#include "Tests/Graphics/TestFonts.h"

#include "Pellix/Graphics/CBitmap.h"
#include "Pellix/Graphics/CFont.h"
#include "Platform/Pellix/Graphics/CDrawSurface.h"
#include "StandIn/CoreFoundation/CFString.h"
#include "StandIn/CoreGraphics/CoreGraphics.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

using namespace Pellix::Graphics;
using Pellix::Core::C2DPoint;
using Pellix::Core::C2DRectangle;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	PellixFuzz::Require(PellixTest::InstallTestFonts(), "the test fonts install");
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size < 7)
		return 0;
	float escapement;
	std::memcpy(&escapement, data, 4);
	const int flags = data[4] & 3, vAlign = data[5] % 4, hAlign = data[6] % 4;
	const std::string text(reinterpret_cast<const char*>(data + 7), size - 7);
	const char* cText = text.c_str();
	const bool utf8 = StandIn::CoreFoundation::IsValidUTF8(cText, std::strlen(cText));

	CFont font;
	font.SetFaceName((data[4] & 4) != 0 ? "DejaVu Serif" : "DejaVu Sans");
	font.SetHeight(8 + data[5] % 40);
	font.SetUnderline((data[4] & 8) != 0);
	font.SetQuality((data[4] & 16) != 0 ? 3 : 1);

	CDrawSurface recording(CGRecordingContextCreate(64, 64));
	recording.SetFont(font);
	const C2DPoint measured = recording.MeasureText(cText);
	PellixFuzz::Require(measured.x >= 0 && measured.y >= 0, "a measure is never negative");
	PellixFuzz::Require(utf8 || (measured.x == 0 && measured.y == 0), "text that is not UTF-8 measures nothing");
	PellixFuzz::Require(recording.GetTextExtent(cText) == measured, "escapement 0 keeps the measure");
	font.SetEscapement(90.0f);
	recording.SetFont(font);
	const C2DPoint turned = recording.GetTextExtent(cText);
	PellixFuzz::Require(turned.x == measured.y && turned.y == measured.x, "escapement 90 swaps the measure");
	font.SetEscapement(escapement);
	recording.SetFont(font);
	const C2DPoint extent = recording.GetTextBoxExtent(cText, CTextFormat(flags, vAlign, hAlign), 40);
	PellixFuzz::Require(extent.x >= 0 && extent.y >= 0, "an extent is never negative");
	recording.DrawTextInBox(cText, C2DRectangle(2, 3, 50, 20), CTextFormat(flags, vAlign, hAlign));

	CDIBBitmap bitmap(C2DPoint(48, 24), 32);
	std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface());
	PellixFuzz::Require(surface != nullptr, "a bitmap surface");
	surface->SetFont(font);
	surface->SetTransparentTextBackground((data[6] & 4) != 0);
	surface->DrawText(cText, C2DPoint(data[5] % 50 - 10, data[6] % 30 - 10));
	surface->DrawTextInBox(cText, C2DRectangle(0, 0, 48, 24), CTextFormat(flags | CTextFormat::SingleLine, vAlign, hAlign));
	const C2DPoint onBitmap = MeasureTextOnSurface(cText, CTextFormat(CTextFormat::SingleLine, 1, 1), 0, &font, nullptr);
	PellixFuzz::Require(onBitmap.x >= 0 && onBitmap.y >= 0, "a measure on a bitmap is never negative");
	return 0;
}
