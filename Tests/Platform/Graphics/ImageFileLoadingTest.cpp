/*
 * Tests the loaders that turn image files into 32-bit bitmap contexts and CGImage handles. Each
 * test writes PNG or JPEG files into a temporary folder, loads them through LoadPNGBitmap,
 * LoadImageFileBitmap, LoadNativeImageBitmap, LoadImageFile or LoadNativeImage, and checks the
 * pixel words against libpng's own simplified reader. The tests also check the has-alpha flag, the
 * rejection of bad, oversized and non-regular paths, and that every load returns fresh memory.
 * Several tests change the global limits in StandIn::ImageIO and put the saved limits back before
 * loading again.
 */
#include "Graphics/GraphicsTestSupport.h"
#include "Graphics/ImageFileWriting.h"
#include "Support/TempFolder.h"

#include "Platform/Pellix/Graphics/CoreGraphicsWrappers.h"
#include "Platform/Pellix/Graphics/CoreGraphicsImageWrappers.h"
#include "Platform/Pellix/Graphics/ImageFileLoading.h"
#include "StandIn/CoreGraphics/CoreGraphics.h"
#include "StandIn/ImageIO/ImageDecoding.h"
#include "StandIn/ImageIO/ImageSource.h"

#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <utility>

using namespace Pellix::Graphics;
using PellixTest::SPNGParams;

namespace
{

// Each test gets its own temporary folder, so file names can repeat from one test to the next.
class ImageFileLoading : public PellixTest::CGraphicsTest
{
protected:
	PellixTest::CTempFolder m_Folder;
};

struct SContextDeleter
{
	// Lets ContextPtr free loaded contexts through FreeBitmapContext, including when an ASSERT
	// leaves the test early.
	void operator()(StandIn::CoreGraphics::CCGContext* context) const { FreeBitmapContext(context); }
};
using ContextPtr = std::unique_ptr<StandIn::CoreGraphics::CCGContext, SContextDeleter>;

// The pixel words of a loaded context, row after row.
std::vector<uint32_t> Words(CGContextHandle context)
{
	// Assumes 4 bytes per pixel, which the tests check with CGBitmapContextGetBitsPerPixel where
	// it matters.
	const size_t width = CGBitmapContextGetWidth(context), height = CGBitmapContextGetHeight(context);
	const size_t stride = CGBitmapContextGetBytesPerRow(context);
	std::vector<uint32_t> words(width * height);
	const uint8_t* data = static_cast<const uint8_t*>(CGBitmapContextGetData(context));
	for (size_t y = 0; y < height; ++y)
		std::memcpy(words.data() + y * width, data + y * stride, width * 4);
	return words;
}

// libpng's own simplified reader, premultiplied the way the loader must: c·a/255 with integer
// division, words 0xAARRGGBB.
std::vector<uint32_t> ReferenceWords(const std::string& path)
{
	// The struct is zeroed before the version is set, as libpng's simplified API requires.
	png_image image;
	std::memset(&image, 0, sizeof image);
	image.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_file(&image, path.c_str()))
		return {};
	// ARGB puts alpha in the first byte of each pixel, which gives the unpacking order below.
	image.format = PNG_FORMAT_ARGB;
	std::vector<uint8_t> argb(PNG_IMAGE_SIZE(image));
	// A row stride of 0 asks for tightly packed rows. An empty vector means libpng could not read
	// the file.
	if (!png_image_finish_read(&image, nullptr, argb.data(), 0, nullptr))
		return {};
	std::vector<uint32_t> words(argb.size() / 4);
	for (size_t i = 0; i < words.size(); ++i)
	{
		const uint32_t a = argb[4 * i], r = argb[4 * i + 1], g = argb[4 * i + 2], b = argb[4 * i + 3];
		// Example: a = 128 and r = 255 give 255 * 128 / 255 = 128, and b = 64 gives 8192 / 255 =
		// 32, with the remainder dropped.
		words[i] = (a << 24) | ((r * a / 255) << 16) | ((g * a / 255) << 8) | (b * a / 255);
	}
	return words;
}

// 5 × 3 pixels with every kind of alpha: opaque, transparent, in between.
std::vector<uint8_t> SampleRGBA()
{
	std::vector<uint8_t> rgba;
	for (int i = 0; i < 15; ++i)
	{
		rgba.push_back(static_cast<uint8_t>(i * 17));
		rgba.push_back(static_cast<uint8_t>(255 - i * 13));
		rgba.push_back(static_cast<uint8_t>(i * 7 + 3));
		// The pattern of i % 3 gives 255, 0 and then 40 + 11i (62 up to 194). Every colour channel
		// stays within a byte: red reaches at most 238, green falls to no less than 73.
		rgba.push_back(static_cast<uint8_t>(i % 3 == 0 ? 255 : (i % 3 == 1 ? 0 : 40 + i * 11)));
	}
	return rgba;
}

// Worked case for {255, 0, 64, 128}: R = 128, G = 0, B = 32 and A = 128, so the word is
// 0x80800020. Stored low byte first, its bytes read B, G, R, A as the checks expect.
TEST_F(ImageFileLoading, PixelIsPremultipliedWithIntegerDivisionIntoTheNativeByteOrder)
{
	const std::string path = m_Folder.PathOf("one.png");
	ASSERT_TRUE(PellixTest::WriteRGBAPNG(path, 1, 1, {255, 0, 64, 128}));
	bool alpha = false;
	ContextPtr context(LoadPNGBitmap(path.c_str(), &alpha));
	ASSERT_NE(nullptr, context);
	EXPECT_TRUE(alpha);
	EXPECT_EQ(32u, CGBitmapContextGetBitsPerPixel(context.get()));
	const uint8_t* bytes = static_cast<const uint8_t*>(CGBitmapContextGetData(context.get()));
	EXPECT_EQ(32, bytes[0]);
	EXPECT_EQ(0, bytes[1]);
	EXPECT_EQ(128, bytes[2]);
	EXPECT_EQ(128, bytes[3]);
}

TEST_F(ImageFileLoading, HasAlphaIsTrueOnlyWhenSomeAlphaIsNot255)
{
	// The flag starts at the opposite of the expected answer, so the test fails unless the loader
	// writes it in both cases.
	for (uint8_t last : {uint8_t{255}, uint8_t{254}})
	{
		SCOPED_TRACE(int{last});
		const std::string path = m_Folder.PathOf("alpha.png");
		ASSERT_TRUE(PellixTest::WriteRGBAPNG(path, 2, 1, {1, 2, 3, 255, 4, 5, 6, last}));
		bool alpha = last == 255;
		ContextPtr context(LoadPNGBitmap(path.c_str(), &alpha));
		ASSERT_NE(nullptr, context);
		EXPECT_EQ(last != 255, alpha);
	}
}

// Every layout against libpng's own reader of the same file.
TEST_F(ImageFileLoading, EveryPNGLayoutLoadsLikeLibpngsOwnReader)
{
	const std::vector<uint8_t> rgba = SampleRGBA();
	std::vector<std::pair<const char*, SPNGParams>> images;
	// Returns a reference into the vector so that the caller can set more fields. That reference
	// is used only before the next add, because emplace_back may reallocate.
	auto add = [&](const char* name, int colorType, int depth, std::vector<uint8_t> rows) -> SPNGParams& {
		SPNGParams params;
		params.width = 5;
		params.height = 3;
		params.colorType = colorType;
		params.bitDepth = depth;
		params.rows = std::move(rows);
		images.emplace_back(name, params);
		return images.back().second;
	};
	add("rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, rgba);
	add("rgba interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, rgba).interlaced = true;
	std::vector<uint8_t> rgb, grey, greyAlpha, index;
	for (size_t i = 0; i < 15; ++i)
	{
		rgb.insert(rgb.end(), {rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]});
		grey.push_back(rgba[4 * i]);
		greyAlpha.insert(greyAlpha.end(), {rgba[4 * i], rgba[4 * i + 3]});
		// Indices cycle over 0 to 3, which stays inside the four-entry palette below.
		index.push_back(static_cast<uint8_t>(i % 4));
	}
	add("rgb", PNG_COLOR_TYPE_RGB, 8, rgb);
	add("rgb interlaced", PNG_COLOR_TYPE_RGB, 8, rgb).interlaced = true;
	// The transparent colour is set to the second pixel's RGB, so at least that pixel loads fully
	// transparent.
	SPNGParams& rgbKey = add("rgb with a transparent colour", PNG_COLOR_TYPE_RGB, 8, rgb);
	rgbKey.trnsColorSet = true;
	rgbKey.trnsColor.red = rgb[3];
	rgbKey.trnsColor.green = rgb[4];
	rgbKey.trnsColor.blue = rgb[5];
	add("grey", PNG_COLOR_TYPE_GRAY, 8, grey);
	add("grey alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, greyAlpha);
	const std::vector<png_color> palette = {{10, 20, 30}, {255, 0, 0}, {0, 128, 255}, {255, 255, 255}};
	add("palette", PNG_COLOR_TYPE_PALETTE, 8, index).palette = palette;
	SPNGParams& paletteAlpha = add("palette with alphas", PNG_COLOR_TYPE_PALETTE, 8, index);
	paletteAlpha.palette = palette;
	// Only palette entries 0 to 2 get alphas. Under the PNG rules entry 3 stays opaque.
	paletteAlpha.trnsAlpha = {0, 128, 255};
	// Packed samples: 5 pixels of 1, 2 and 4 bits fit one byte (two for 4 bits) per row.
	add("grey 1 bit", PNG_COLOR_TYPE_GRAY, 1, {0xA8, 0x50, 0xF8});
	add("grey 2 bits", PNG_COLOR_TYPE_GRAY, 2, {0x1B, 0xC0, 0xE4, 0x40, 0xFF, 0x00});
	add("grey 4 bits", PNG_COLOR_TYPE_GRAY, 4, {0x01, 0x23, 0x40, 0x56, 0x78, 0x90, 0xAB, 0xCD, 0xE0});
	add("palette 2 bits", PNG_COLOR_TYPE_PALETTE, 2, {0x1B, 0xC0, 0xE4, 0x40, 0x6C, 0x00}).palette = palette;
	SPNGParams& packedAlpha = add("palette 4 bits with alphas", PNG_COLOR_TYPE_PALETTE, 4,
	                              {0x01, 0x23, 0x00, 0x32, 0x10, 0x30, 0x12, 0x30, 0x10});
	packedAlpha.palette = palette;
	// Two alphas for a 4-bit palette image, so index 0 becomes transparent, index 1 partly
	// transparent and the rest opaque.
	packedAlpha.trnsAlpha = {0, 77};

	for (size_t i = 0; i < images.size(); ++i)
	{
		SCOPED_TRACE(images[i].first);
		const std::string path = m_Folder.PathOf("layout" + std::to_string(i) + ".png");
		ASSERT_TRUE(PellixTest::WritePNG(path, images[i].second));
		bool alpha = false;
		ContextPtr context(LoadPNGBitmap(path.c_str(), &alpha));
		ASSERT_NE(nullptr, context);
		const std::vector<uint32_t> expected = ReferenceWords(path);
		// 5 × 3 gives 15 words. A failed reference read would give an empty vector and stop the
		// test here.
		ASSERT_EQ(expected.size(), 15u);
		EXPECT_EQ(expected, Words(context.get()));
		bool translucent = false;
		for (uint32_t word : expected)
			translucent = translucent || (word >> 24) != 255;
		EXPECT_EQ(translucent, alpha);
	}
}

TEST_F(ImageFileLoading, SixteenBitSamplesKeepTheirHighByte)
{
	SPNGParams params;
	params.width = 1;
	params.height = 1;
	params.bitDepth = 16;
	params.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
	// Each 16-bit sample is big-endian: R 0x80FF, G 0x1234, B 0xFF00, A 0xFFFF.
	params.rows = {0x80, 0xFF, 0x12, 0x34, 0xFF, 0x00, 0xFF, 0xFF};
	const std::string path = m_Folder.PathOf("deep.png");
	ASSERT_TRUE(PellixTest::WritePNG(path, params));
	ContextPtr context(LoadPNGBitmap(path.c_str(), nullptr));
	ASSERT_NE(nullptr, context);
	// The high bytes 0x80, 0x12, 0xFF and alpha 0xFF give 0xFF8012FF. Full alpha leaves
	// premultiplication with nothing to change. Passing nullptr for the flag is accepted.
	EXPECT_EQ(std::vector<uint32_t>{0xFF8012FFu}, Words(context.get()));
}

// A size bigger than the limits, a truncated file and a file that is no PNG all give null and leave
// nothing allocated (the fixture and the leak checker see to that).
TEST_F(ImageFileLoading, BadFilesGiveNullWithHasAlphaFalse)
{
	const std::vector<uint8_t> rgba = SampleRGBA();
	const std::string good = m_Folder.PathOf("good.png");
	ASSERT_TRUE(PellixTest::WriteRGBAPNG(good, 5, 3, rgba));
	const std::string bytes = PellixTest::CTempFolder::ReadFile(good);
	// A header claiming 100000 × 1 pixels: refused before any pixel memory is asked for.
	std::string wide = bytes;
	// Bytes 16 to 19 are the big-endian IHDR width, which follows the 8-byte PNG signature and the
	// chunk's length and type.
	wide[16] = 0;
	wide[17] = 1;
	wide[18] = static_cast<char>(0x86);
	wide[19] = static_cast<char>(0xA0);
	// Thirty-three bytes hold the signature and the whole IHDR chunk with no image data after it.
	const struct
	{
		const char* name;
		std::string content;
	} cases[] = {
	    {"truncated.png", bytes.substr(0, bytes.size() / 2)},
	    {"header-only.png", bytes.substr(0, 33)},
	    {"empty.png", ""},
	    {"text.png", "not an image at all"},
	    {"wide.png", wide},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		const std::string path = m_Folder.WriteFile(c.name, c.content);
		bool alpha = true;
		// The flag is set to true before each call, so each loader has to clear it on failure.
		EXPECT_EQ(nullptr, LoadPNGBitmap(path.c_str(), &alpha));
		EXPECT_FALSE(alpha);
		alpha = true;
		EXPECT_EQ(nullptr, LoadImageFileBitmap(path.c_str(), &alpha));
		EXPECT_FALSE(alpha);
	}
	bool alpha = true;
	EXPECT_EQ(nullptr, LoadPNGBitmap(m_Folder.PathOf("missing.png").c_str(), &alpha));
	EXPECT_FALSE(alpha);
	// Both the empty path and a null path must give null without touching the null flag pointer.
	EXPECT_EQ(nullptr, LoadNativeImageBitmap("", nullptr));
	EXPECT_EQ(nullptr, LoadNativeImageBitmap(nullptr, nullptr));

	// The limits bound pixels too: the same good file is refused under a smaller cap.
	const StandIn::ImageIO::SImageLimits saved = StandIn::ImageIO::GetImageLimits();
	// Fields that are not set keep their defaults. The two refusals below each hit a single limit.
	StandIn::ImageIO::SImageLimits small;
	small.maxSide = 4;
	StandIn::ImageIO::SetImageLimits(small);
	EXPECT_EQ(nullptr, LoadPNGBitmap(good.c_str(), nullptr));
	small.maxSide = 100;
	// 5 × 3 pixels at 4 bytes each need 60 bytes, so a cap of 59 is one byte short.
	small.maxBytes = 5 * 3 * 4 - 1;
	StandIn::ImageIO::SetImageLimits(small);
	EXPECT_EQ(nullptr, LoadPNGBitmap(good.c_str(), nullptr));
	// The saved limits are put back before the last load, which shows the file itself loads and
	// that only the caps refused it.
	StandIn::ImageIO::SetImageLimits(saved);
	ContextPtr context(LoadPNGBitmap(good.c_str(), nullptr));
	EXPECT_NE(nullptr, context);
}

// Every editor loads the same skin files: a load again, of the same path or of a copy, gives what the
// first one gave in memory of its own, and a file rewritten in between is read as it is now.
TEST_F(ImageFileLoading, LoadsAgainGiveTheFilesPixelsNowInMemoryOfTheirOwn)
{
	const std::vector<uint8_t> rgba = SampleRGBA();
	// Same colours with every alpha set to 255, used to rewrite the file later with different
	// pixels.
	std::vector<uint8_t> opaque = rgba;
	for (size_t i = 3; i < opaque.size(); i += 4)
		opaque[i] = 255;
	const std::string path = m_Folder.PathOf("again.png");
	const std::string copy = m_Folder.PathOf("copy.png");
	ASSERT_TRUE(PellixTest::WriteRGBAPNG(path, 5, 3, rgba));
	ASSERT_TRUE(PellixTest::WriteRGBAPNG(copy, 5, 3, rgba));
	const std::vector<uint32_t> expected = ReferenceWords(path);
	ASSERT_FALSE(expected.empty());

	bool alpha = false;
	ContextPtr first(LoadPNGBitmap(path.c_str(), &alpha));
	ASSERT_NE(nullptr, first);
	EXPECT_TRUE(alpha);
	// What a caller does to its pixels stays its own.
	std::memset(CGBitmapContextGetData(first.get()), 0x5A, CGBitmapContextGetBytesPerRow(first.get()) * 3);
	// Reloads both the same path and a byte-identical copy after the first context's pixels were
	// overwritten with 0x5A. The matching reference words show that no pixel memory is shared
	// between loads.
	for (const std::string& again : {path, copy})
	{
		SCOPED_TRACE(again);
		alpha = false;
		ContextPtr second(LoadPNGBitmap(again.c_str(), &alpha));
		ASSERT_NE(nullptr, second);
		// Distinct data pointers for every load.
		EXPECT_NE(CGBitmapContextGetData(first.get()), CGBitmapContextGetData(second.get()));
		EXPECT_TRUE(alpha);
		EXPECT_EQ(expected, Words(second.get()));
	}

	// The same path is rewritten with opaque pixels, so the next load must read the new contents
	// and report no alpha.
	ASSERT_TRUE(PellixTest::WriteRGBAPNG(path, 5, 3, opaque));
	const std::vector<uint32_t> rewritten = ReferenceWords(path);
	ASSERT_NE(expected, rewritten);
	alpha = true;
	ContextPtr third(LoadPNGBitmap(path.c_str(), &alpha));
	ASSERT_NE(nullptr, third);
	EXPECT_FALSE(alpha);
	EXPECT_EQ(rewritten, Words(third.get()));
}

// Skins name image files: a FIFO (no writer would ever come), a folder or a device in their place is
// refused at once by every reader instead of blocking the thread or being read for ever.
TEST_F(ImageFileLoading, PathsThatAreNotRegularFilesAreRefusedWithoutBlocking)
{
	const std::string fifo = m_Folder.PathOf("fifo.png");
	// A FIFO with no writer. Opening it for a blocking read would hang the test.
	ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
	const std::string good = m_Folder.PathOf("good.png");
	ASSERT_TRUE(PellixTest::WriteRGBAPNG(good, 5, 3, SampleRGBA()));
	const std::string link = m_Folder.PathOf("link.jpg");
	// A symlink that leads to the FIFO and has a non-PNG extension, so the non-PNG path is checked
	// as well.
	ASSERT_EQ(0, symlink(fifo.c_str(), link.c_str()));
	// PathOf("") names the folder itself, and /dev/zero is a device that never ends.
	for (const std::string& path : {fifo, link, m_Folder.PathOf(""), std::string("/dev/zero")})
	{
		SCOPED_TRACE(path);
		bool alpha = true;
		EXPECT_EQ(nullptr, LoadPNGBitmap(path.c_str(), &alpha));
		EXPECT_FALSE(alpha);
		EXPECT_EQ(nullptr, LoadImageFileBitmap(path.c_str(), nullptr));
		EXPECT_EQ(nullptr, LoadNativeImageBitmap(path.c_str(), nullptr));
		// A sink whose Allocate always returns null, so DecodeImageFile cannot produce pixels even
		// if it gets past the file check.
		struct : StandIn::ImageIO::IPixelSink
		{
			uint8_t* Allocate(uint32_t, uint32_t, size_t&) override { return nullptr; }
			void Discard() override {}
		} sink;
		StandIn::ImageIO::SSourceImage image;
		EXPECT_FALSE(StandIn::ImageIO::DecodeImageFile(path.c_str(), sink, image));
	}
	// A link to a regular file is read through.
	const std::string goodLink = m_Folder.PathOf("good-link.png");
	ASSERT_EQ(0, symlink(good.c_str(), goodLink.c_str()));
	// A symlink is followed when its target is a regular file.
	ContextPtr context(LoadPNGBitmap(goodLink.c_str(), nullptr));
	EXPECT_NE(nullptr, context);
}

// The name picks the reader: the PNG reader reports alpha by pixel, the image-file loader by depth, so
// an RGBA file whose alpha is all 255 tells them apart.
TEST_F(ImageFileLoading, ExtensionPicksThePNGReaderAndEverythingElseIsSniffed)
{
	const std::vector<uint8_t> opaque = {1, 2, 3, 255, 4, 5, 6, 255};
	const struct
	{
		const char* name;
		bool alpha;
	} cases[] = {{"X.PNG", false}, {"x.png", false}, {"x", true}, {"x.jpg", true}, {"x.png.bak", true}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		const std::string path = m_Folder.PathOf(c.name);
		ASSERT_TRUE(PellixTest::WriteRGBAPNG(path, 2, 1, opaque));
		// The flag starts opposite to the expected value. The extension test is case-insensitive
		// ("X.PNG") and looks only at the final suffix ("x.png.bak" is sniffed).
		bool alpha = !c.alpha;
		ContextPtr context(LoadNativeImageBitmap(path.c_str(), &alpha));
		ASSERT_NE(nullptr, context);
		EXPECT_EQ(c.alpha, alpha);
		// The files hold only the pixel values 1 to 6 and an alpha of 255, so both readers must
		// give the same words whatever flag they report.
		EXPECT_EQ((std::vector<uint32_t>{0xFF010203u, 0xFF040506u}), Words(context.get()));
	}
}

TEST_F(ImageFileLoading, ImageFileLoaderGivesOpaqueFilesWithoutAlphaAndAlphaFilesWithIt)
{
	std::vector<uint8_t> rgb;
	// A uniform 16 × 8 colour, so every pixel can be checked against one value.
	for (int i = 0; i < 16 * 8; ++i)
		rgb.insert(rgb.end(), {200, 100, 50});
	const std::string jpeg = m_Folder.PathOf("photo");
	ASSERT_TRUE(PellixTest::WriteJPEG(jpeg, 16, 8, rgb));
	SPNGParams params;
	params.width = 2;
	params.height = 1;
	params.colorType = PNG_COLOR_TYPE_RGB;
	params.rows = {1, 2, 3, 4, 5, 6};
	const std::string opaquePNG = m_Folder.PathOf("opaque");
	ASSERT_TRUE(PellixTest::WritePNG(opaquePNG, params));
	const std::string alphaPNG = m_Folder.PathOf("alpha");
	ASSERT_TRUE(PellixTest::WriteRGBAPNG(alphaPNG, 1, 1, {255, 255, 255, 0}));

	bool alpha = true;
	ContextPtr photo(LoadImageFileBitmap(jpeg.c_str(), &alpha));
	ASSERT_NE(nullptr, photo);
	EXPECT_FALSE(alpha);
	EXPECT_EQ(Pellix::Core::C2DPoint(16, 8), GetBitmapContextSize(photo.get()));
	for (uint32_t word : Words(photo.get()))
	{
		ASSERT_EQ(0xFFu, word >> 24);
		// JPEG is lossy, so each channel may differ from the written value by up to 3.
		ASSERT_NEAR(200, static_cast<int>((word >> 16) & 255), 3);
		ASSERT_NEAR(100, static_cast<int>((word >> 8) & 255), 3);
		ASSERT_NEAR(50, static_cast<int>(word & 255), 3);
	}
	alpha = true;
	ContextPtr opaque(LoadImageFileBitmap(opaquePNG.c_str(), &alpha));
	ASSERT_NE(nullptr, opaque);
	EXPECT_FALSE(alpha);
	EXPECT_EQ((std::vector<uint32_t>{0xFF010203u, 0xFF040506u}), Words(opaque.get()));
	// The flag is false from the previous load and must turn true here. A white pixel with alpha 0
	// premultiplies to the word 0.
	ContextPtr translucent(LoadImageFileBitmap(alphaPNG.c_str(), &alpha));
	ASSERT_NE(nullptr, translucent);
	EXPECT_TRUE(alpha);
	EXPECT_EQ(std::vector<uint32_t>{0u}, Words(translucent.get()));

	// A cut JPEG either decodes what is there or fails; a JPEG over the limits fails.
	const std::string bytes = PellixTest::CTempFolder::ReadFile(jpeg);
	// Only checks that a half-length JPEG loads or fails without crashing. Any context returned is
	// freed by the ContextPtr.
	ContextPtr cut(LoadImageFileBitmap(m_Folder.WriteFile("cut", bytes.substr(0, bytes.size() / 2)).c_str(), nullptr));
	EXPECT_EQ(nullptr, LoadImageFileBitmap(m_Folder.WriteFile("head", bytes.substr(0, 20)).c_str(), nullptr));
	const StandIn::ImageIO::SImageLimits saved = StandIn::ImageIO::GetImageLimits();
	StandIn::ImageIO::SImageLimits small;
	// Width 16 is over a maximum side of 15.
	small.maxSide = 15;
	StandIn::ImageIO::SetImageLimits(small);
	EXPECT_EQ(nullptr, LoadImageFileBitmap(jpeg.c_str(), nullptr));
	StandIn::ImageIO::SetImageLimits(saved);
}

// Native images: 32 bits per pixel for every file, has-alpha from the reader that loaded it.
TEST_F(ImageFileLoading, NativeImagesAre32BitWithTheirReadersAlphaFlag)
{
	std::vector<uint8_t> rgb(8 * 4 * 3, 90);
	ASSERT_TRUE(PellixTest::WriteJPEG(m_Folder.PathOf("photo.jpg"), 8, 4, rgb));
	SPNGParams params;
	params.width = 2;
	params.height = 1;
	params.colorType = PNG_COLOR_TYPE_RGB;
	params.rows = {1, 2, 3, 4, 5, 6};
	ASSERT_TRUE(PellixTest::WritePNG(m_Folder.PathOf("opaque"), params));
	ASSERT_TRUE(PellixTest::WriteRGBAPNG(m_Folder.PathOf("alpha"), 1, 1, {9, 9, 9, 9}));
	ASSERT_TRUE(PellixTest::WriteRGBAPNG(m_Folder.PathOf("solid.PNG"), 1, 1, {9, 9, 9, 255}));
	// An RGBA file whose alpha is all 255 carries alpha for the image-file loader, not for the PNG
	// reader that its name picks.
	const struct
	{
		const char* name;
		bool fileAlpha;
		bool nativeAlpha;
		int width;
	} cases[] = {{"photo.jpg", false, false, 8}, {"opaque", false, false, 2}, {"alpha", true, true, 1},
	             {"solid.PNG", true, false, 1}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		for (bool native : {false, true})
		{
			const bool expected = native ? c.nativeAlpha : c.fileAlpha;
			// The flag starts opposite to the expected value for each of the two loaders.
			bool alpha = !expected;
			const std::string path = m_Folder.PathOf(c.name);
			// The loaders return raw handles, which the test releases itself.
			CGImageHandle image = native ? LoadNativeImage(path.c_str(), &alpha) : LoadImageFile(path.c_str(), &alpha);
			ASSERT_NE(nullptr, image);
			EXPECT_EQ(expected, alpha);
			// Every file, whatever its depth or format, comes back at 32 bits per pixel.
			EXPECT_EQ(32, GetCGImageBitsPerPixel(image));
			EXPECT_EQ(c.width, GetCGImageSize(image).x);
			CGImageRelease(image);
		}
	}
	bool alpha = true;
	// A missing file and a non-image named .png both give null and a false flag.
	EXPECT_EQ(nullptr, LoadImageFile(m_Folder.PathOf("missing").c_str(), &alpha));
	EXPECT_FALSE(alpha);
	EXPECT_EQ(nullptr, LoadNativeImage(m_Folder.WriteFile("text.png", "no image").c_str(), &alpha));
	EXPECT_FALSE(alpha);
}

} // namespace
