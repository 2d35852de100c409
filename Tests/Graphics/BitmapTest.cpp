/*
 * Checks CDIBBitmap, a pixel buffer behind a native bitmap context. The tests cover the layout
 * each requested depth gets, empty and refused sizes, resizing, what its pixel accessors convert
 * for each format, reference-counted sharing between clones, the change events of CNativeHolder,
 * and a draw surface that paints into the same pixels. Each expectation reads the raw bytes
 * through GetBits and the row length through CGBitmapContextGetBytesPerRow, so the expected values
 * are byte offsets worked out from the padded rows.
 */
#include "Graphics/GraphicsTestSupport.h"

#include "Pellix/Graphics/CBitmap.h"
#include "Pellix/Graphics/IDrawSurface.h"
#include "Pellix/Graphics/TDIBPixelAccess.h"
#include "StandIn/CoreGraphics/CoreGraphics.h"

#include <cstring>
#include <memory>
#include <vector>

using namespace Pellix::Graphics;
using Pellix::Core::C2DPoint;

namespace
{

class Bitmap : public PellixTest::CGraphicsTest
{
};

TEST_F(Bitmap, DepthsGiveTheirLayoutAndClearZeroesTheWholeArray)
{
	// In these cases rows are padded to a multiple of 4 bytes, 24 bits become 32 and 1 bit becomes
	// 8. For example, 3×2 at 16 bits gives 6-byte rows padded to 8, so 16 bytes and a stride of 4
	// pixels, and 5×5 at 1 bit gives 5-byte rows padded to 8, so 40 bytes.
	struct Case
	{
		C2DPoint size;
		int requested;
		int bitsPerPixel;
		size_t bytes;
		int stride; // in units of the pixel format
	};
	const Case cases[] = {
	    {{3, 2}, 8, 8, 8, 4},
	    {{3, 2}, 16, 16, 16, 4},
	    {{3, 2}, 24, 32, 24, 3},
	    {{5, 5}, 1, 8, 40, 8},
	    {{5, 2}, 16, 16, 24, 6},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(::testing::Message() << c.size.x << "x" << c.size.y << "@" << c.requested);
		CDIBBitmap bitmap(c.size, c.requested);
		EXPECT_EQ(c.bitsPerPixel, bitmap.GetBitsPerPixel());
		EXPECT_EQ(c.size, bitmap.GetSize());
		ASSERT_NE(nullptr, bitmap.GetBits());
		EXPECT_EQ(c.bytes, CGBitmapContextGetBytesPerRow(bitmap.GetNativeBitmap()) * c.size.y);

		// Every byte is filled, padding included, so Clear is seen to zero the whole array and not
		// only the visible pixels.
		std::memset(bitmap.GetBits(), 0xA5, c.bytes);
		bitmap.Clear();
		EXPECT_EQ(std::vector<uint8_t>(c.bytes, 0),
		          std::vector<uint8_t>(static_cast<uint8_t*>(bitmap.GetBits()),
		                               static_cast<uint8_t*>(bitmap.GetBits()) + c.bytes));

		// The accessor's row stride: pixel (0, 1) starts one stride in.
		std::unique_ptr<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
		ASSERT_NE(nullptr, access);
		access->SetPixel(C2DPoint(0, 1), CColor(255, 255, 255));
		const size_t unitBytes = c.bitsPerPixel / 8;
		const uint8_t* bytes = static_cast<uint8_t*>(bitmap.GetBits());
		// The byte just before the stride is the last byte of row 0, whether padding or pixel, and
		// must stay zero; this shows the white write landed exactly at the start of row 1.
		EXPECT_NE(0, bytes[c.stride * unitBytes]);
		EXPECT_EQ(0, bytes[c.stride * unitBytes - 1]);
	}
}

TEST_F(Bitmap, EmptyBitmapKeepsItsDepthAndResizesIntoOne)
{
	// A zero side empties the bitmap: its size is (0, 0) and it has no pixels, accessor or
	// surface, yet it keeps the requested depth and Clear can still be called.
	CDIBBitmap bitmap(C2DPoint(0, 10), 32);
	EXPECT_EQ(C2DPoint(0, 0), bitmap.GetSize());
	EXPECT_EQ(32, bitmap.GetBitsPerPixel());
	EXPECT_EQ(nullptr, bitmap.GetBits());
	EXPECT_EQ(nullptr, bitmap.CreatePixelAccess());
	EXPECT_EQ(nullptr, bitmap.CreateDrawSurface());
	bitmap.Clear();

	bitmap.Resize(C2DPoint(4, 4));
	EXPECT_EQ(C2DPoint(4, 4), bitmap.GetSize());
	EXPECT_EQ(32, bitmap.GetBitsPerPixel());
	ASSERT_NE(nullptr, bitmap.GetBits());

	// The same size keeps the pixels; an empty side empties the bitmap.
	static_cast<uint8_t*>(bitmap.GetBits())[5] = 77;
	void* before = bitmap.GetBits();
	bitmap.Resize(C2DPoint(4, 4));
	EXPECT_EQ(before, bitmap.GetBits());
	EXPECT_EQ(77, static_cast<uint8_t*>(bitmap.GetBits())[5]);
	bitmap.Resize(C2DPoint(0, 5));
	EXPECT_EQ(C2DPoint(0, 0), bitmap.GetSize());
	EXPECT_EQ(nullptr, bitmap.GetNativeBitmap());
}

TEST_F(Bitmap, UnsupportedOrOversizedRequestsGiveNoPixels)
{
	// Depth 4 is unsupported and negative sides are refused. A side of 32768 or 40000 is refused
	// even though its bytes are few, and only the last case passes the byte cap. In each case
	// GetBitsPerPixel still reports the depth asked for, unlike the 24-to-32 change of an accepted
	// bitmap.
	const struct
	{
		C2DPoint size;
		int bitsPerPixel;
	} cases[] = {
	    {{3, 2}, 4},         {{-3, 2}, 32},     {{3, -2}, 8},          {{32768, 1}, 8},
	    {{1, 40000}, 32},    {{20000, 20000}, 32}, // 1.6 GB: beyond the byte cap
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(::testing::Message() << c.size.x << "x" << c.size.y << "@" << c.bitsPerPixel);
		CDIBBitmap bitmap(c.size, c.bitsPerPixel);
		EXPECT_EQ(nullptr, bitmap.GetNativeBitmap());
		EXPECT_EQ(nullptr, bitmap.CreatePixelAccess());
		EXPECT_EQ(c.bitsPerPixel, bitmap.GetBitsPerPixel());
		bitmap.Clear();
	}
}

TEST_F(Bitmap, PixelAccessConvertsEachFormat)
{
	// 8-bit grey: (R + 2G + B) >> 2, read back as grey.
	{
		CDIBBitmap bitmap(C2DPoint(2, 2), 8);
		std::unique_ptr<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
		// (10 + 2×20 + 30) >> 2 = 20, and a 2-pixel row is padded to 4 bytes, so pixel (1, 1) is
		// byte 4 + 1.
		access->SetPixel(C2DPoint(1, 1), CColor(10, 20, 30));
		EXPECT_EQ(20, static_cast<uint8_t*>(bitmap.GetBits())[4 + 1]);
		EXPECT_EQ(CColor(20, 20, 20), access->GetPixel(C2DPoint(1, 1)));
	}
	// 16-bit: 5 bits per channel, read back times 8.
	{
		CDIBBitmap bitmap(C2DPoint(3, 2), 16);
		std::unique_ptr<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
		// Each channel keeps its top 5 bits: 255 becomes 31, 128 becomes 16 and 7 becomes 0,
		// packed as 31<<10 | 16<<5 = 0x7E00. A 3-word row is padded to 4 words, so (2, 1) is word
		// 4 + 2, and the values read back as 31×8, 16×8 and 0.
		access->SetPixel(C2DPoint(2, 1), CColor(255, 128, 7));
		EXPECT_EQ(0x7E00, static_cast<uint16_t*>(bitmap.GetBits())[4 + 2]);
		EXPECT_EQ(CColor(248, 128, 0), access->GetPixel(C2DPoint(2, 1)));
	}
	// 24-bit: bytes B, G, R with rows padded to 4 bytes (width 5: 16 bytes).
	{
		uint8_t pixels[32] = {};
		// The accessor is built straight over a local array. RowStride(5) rounds 5 × 3 = 15 bytes
		// up to 16, so pixel (1, 1) starts at byte 16 + 3.
		TDIBPixelAccess<CDIB24BGRIterator> access(pixels, 5, 2, static_cast<int>(CDIB24BGRIterator::RowStride(5)));
		access.SetPixel(C2DPoint(1, 1), CColor(1, 2, 3));
		EXPECT_EQ(16, access.GetStride());
		EXPECT_EQ(3, pixels[16 + 3]);
		EXPECT_EQ(2, pixels[16 + 4]);
		EXPECT_EQ(1, pixels[16 + 5]);
		EXPECT_EQ(CColor(1, 2, 3), access.GetPixel(C2DPoint(1, 1)));
	}
	// 32-bit: opaque writes, alpha ignored on reads.
	{
		CDIBBitmap bitmap(C2DPoint(2, 2), 32);
		std::unique_ptr<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
		uint8_t* bytes = static_cast<uint8_t*>(bitmap.GetBits());
		// Pixel (0, 1) begins one 8-byte row in, stored as B, G, R, then alpha 255.
		access->SetPixel(C2DPoint(0, 1), CColor(1, 2, 3));
		EXPECT_EQ((std::vector<uint8_t>{3, 2, 1, 255}), std::vector<uint8_t>(bytes + 8, bytes + 12));
		const uint8_t stored[4] = {16, 32, 64, 128};
		// Bytes 4 to 7 are pixel (1, 0); the read drops their alpha of 128.
		std::memcpy(bytes + 4, stored, 4);
		EXPECT_EQ(CColor(64, 32, 16), access->GetPixel(C2DPoint(1, 0)));
	}
}

TEST_F(Bitmap, ClonesShareThePixelsUntilTheLastGoes)
{
	std::unique_ptr<CDIBBitmap> bitmap(new CDIBBitmap(C2DPoint(2, 2), 32));
	// Word 3 of a 2×2 32-bit bitmap is pixel (1, 1).
	static_cast<uint32_t*>(bitmap->GetBits())[3] = 0x11223344;
	std::unique_ptr<ISharedBitmap> clone(bitmap->Clone());
	EXPECT_EQ(2, bitmap->GetReferenceCount());
	EXPECT_EQ(2, clone->GetReferenceCount());
	EXPECT_EQ(bitmap->GetBits(), clone->GetBits());

	// The const overload of Clone also takes a reference, and releasing it brings the count back
	// to 2.
	std::unique_ptr<ISharedBitmap> second(static_cast<const CDIBBitmap&>(*bitmap).Clone());
	second.reset();
	EXPECT_EQ(2, bitmap->GetReferenceCount());

	// The original goes first: the clone still reads the pixels.
	bitmap.reset();
	EXPECT_EQ(1, clone->GetReferenceCount());
	EXPECT_EQ(0x11223344u, static_cast<const uint32_t*>(clone->GetConstBits())[3]);
}

TEST_F(Bitmap, HolderEventFiresOnEveryCountChange)
{
	CDIBBitmap bitmap(C2DPoint(1, 1), 8);
	int changes = 0;
	struct CCount : Pellix::Core::ICommand
	{
		explicit CCount(int& count) : m_Count(count) {}
		void Execute() override { ++m_Count; }
		int& m_Count;
	} command(changes);
	CNativeHolder* holder = CNativeHolder::Create(CFRetain(bitmap.GetNativeBitmap()));
	holder->GetChangeEvent().AddListener(&command);
	holder->AddReference();
	EXPECT_EQ(2, holder->GetReferenceCount());
	// AddReference and this first release each run the listener, which gives 2 changes.
	// ReleaseReference returns true only for the release that drops the last reference.
	EXPECT_FALSE(holder->ReleaseReference());
	EXPECT_EQ(2, changes);
	EXPECT_TRUE(holder->ReleaseReference());
}

TEST_F(Bitmap, DrawSurfaceWritesIntoTheBitmapAndKeepsItsOwnContextReference)
{
	CDIBBitmap bitmap(C2DPoint(4, 4), 32);
	// The draw surface keeps one extra retain on the native context while it lives, so the count
	// is compared before, during and after.
	const long before = CFGetRetainCount(bitmap.GetNativeBitmap());
	std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface());
	ASSERT_NE(nullptr, surface);
	EXPECT_EQ(before + 1, CFGetRetainCount(bitmap.GetNativeBitmap()));
	surface->SetPenColor(CColor(0, 0, 255));
	surface->DrawPoint(C2DPoint(1, 2));
	// Word 2 × 4 + 1 is pixel (1, 2) of the 4-wide bitmap. Blue with alpha 255 reads as
	// 0xFF0000FF, the same layout the 32-bit accessor writes.
	EXPECT_EQ(0xFF0000FFu, static_cast<uint32_t*>(bitmap.GetBits())[2 * 4 + 1]);
	// The surface's bitmap is a view of the same pixels.
	ASSERT_NE(nullptr, surface->GetBitmap());
	EXPECT_EQ(bitmap.GetBits(), surface->GetBitmap()->GetBits());
	surface.reset();
	EXPECT_EQ(before, CFGetRetainCount(bitmap.GetNativeBitmap()));
}

} // namespace
