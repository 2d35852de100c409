// The skin's images: each decodes with libpng's own reader at the size its list gives, every frame
// of a strip shows something different from its neighbour, and every run writes the bytes the
// build's run wrote.

#include "Tools/SkinArt/SkinImages.h"

#include "Support/TempFolder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <vector>

using PellixTest::CTempFolder;
using Tools::SkinArt::GetImageParams;
using Tools::SkinArt::SImageParams;
using Tools::SkinArt::WriteSkinImages;

namespace
{

struct SDecoded
{
	bool m_OK = false;
	png_uint_32 m_Width = 0;
	png_uint_32 m_Height = 0;
	int m_ColorType = -1;
	int m_BitDepth = 0;
	bool m_HasTime = false;
	std::vector<uint8_t> m_Pixels;
};

// The decoding itself, apart from the file: libpng's error exit jumps back here, and the file is
// closed once by the caller whichever way this ends.
SDecoded DecodeFrom(FILE* file)
{
	SDecoded image;
	png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	png_infop info = png_create_info_struct(png);
	if (setjmp(png_jmpbuf(png)))
	{
		png_destroy_read_struct(&png, &info, nullptr);
		return SDecoded();
	}
	png_init_io(png, file);
	png_read_info(png, info);
	png_get_IHDR(png, info, &image.m_Width, &image.m_Height, &image.m_BitDepth, &image.m_ColorType, nullptr, nullptr,
	             nullptr);
	const size_t rowBytes = png_get_rowbytes(png, info);
	image.m_Pixels.resize(rowBytes * image.m_Height);
	for (png_uint_32 y = 0; y < image.m_Height; ++y)
		png_read_row(png, image.m_Pixels.data() + y * rowBytes, nullptr);
	png_read_end(png, info);
	image.m_HasTime = png_get_valid(png, info, PNG_INFO_tIME) != 0;
	png_destroy_read_struct(&png, &info, nullptr);
	image.m_OK = true;
	return image;
}

SDecoded Decode(const std::string& path)
{
	FILE* file = std::fopen(path.c_str(), "rb");
	if (file == nullptr)
		return SDecoded();
	SDecoded image = DecodeFrom(file);
	std::fclose(file);
	return image;
}

std::string ShippedImagesFolder()
{
	return std::string(BANDORA_DATA_FOLDER) + "/Skins/images";
}

} // namespace

// The build's images, which the next test shows to be what every run of the generator writes.
TEST(SkinImages, EveryImageDecodesAtItsListedSizeWithDistinctFrames)
{
	for (const SImageParams& params : GetImageParams())
	{
		SCOPED_TRACE(params.m_Name);
		const SDecoded image = Decode(ShippedImagesFolder() + "/" + params.m_Name);
		ASSERT_TRUE(image.m_OK);
		EXPECT_EQ(image.m_ColorType, PNG_COLOR_TYPE_RGB_ALPHA);
		EXPECT_EQ(image.m_BitDepth, 8);
		EXPECT_FALSE(image.m_HasTime);
		EXPECT_EQ(image.m_Width, static_cast<png_uint_32>(params.m_FrameWidth));
		ASSERT_EQ(image.m_Height, static_cast<png_uint_32>(params.m_FrameHeight * params.m_Frames));
		// Frames are stacked top to bottom: a strip whose frames repeat shows no change.
		const size_t frameBytes = static_cast<size_t>(params.m_FrameWidth) * params.m_FrameHeight * 4;
		for (int frame = 1; frame < params.m_Frames; ++frame)
		{
			const auto at = [&](int f) { return image.m_Pixels.begin() + static_cast<std::ptrdiff_t>(f * frameBytes); };
			EXPECT_FALSE(std::equal(at(frame - 1), at(frame), at(frame))) << "frame " << frame;
		}
	}
}

// The shipped default skin names its images relative to its own folder; each exists, decodes, and is a
// whole number of the frames the element says it has.
TEST(SkinImages, EveryImageTheDefaultSkinNamesIsShippedAndDecodes)
{
	const std::string skinFolder = std::string(BANDORA_DATA_FOLDER) + "/Skins";
	const std::string skin = CTempFolder::ReadFile(skinFolder + "/default.xml");
	ASSERT_NE(skin.find("<SKIN"), std::string::npos);
	size_t named = 0;
	for (size_t at = skin.find('<'); at != std::string::npos; at = skin.find('<', at + 1))
	{
		const std::string element = skin.substr(at, skin.find('>', at) - at);
		int frames = 1;
		const size_t count = element.find(" images_count=\"");
		if (count != std::string::npos)
			frames = std::atoi(element.c_str() + count + 15);
		for (size_t image = element.find("image"); image != std::string::npos; image = element.find("image", image + 1))
		{
			const size_t quote = element.find("=\"", image);
			const std::string name = element.substr(image, quote - image);
			if (quote == std::string::npos || name.find_first_of(" \t\n") != std::string::npos || name == "images_count" ||
			    name == "image_orientation")
				continue;
			const size_t end = element.find('"', quote + 2);
			const std::string file = element.substr(quote + 2, end - quote - 2);
			SCOPED_TRACE(file);
			const SDecoded decoded = Decode(skinFolder + "/" + file);
			ASSERT_TRUE(decoded.m_OK);
			EXPECT_GT(frames, 0);
			EXPECT_EQ(decoded.m_Height % static_cast<png_uint_32>(frames), 0u) << frames << " frames";
			++named;
		}
	}
	EXPECT_GT(named, 0u);
}

TEST(SkinImages, ARunWritesWhatTheBuildWroteAndLeavesUnchangedFilesAlone)
{
	CTempFolder folder;
	std::string error;
	ASSERT_TRUE(WriteSkinImages(folder.PathOf("images"), error)) << error;
	for (const SImageParams& params : GetImageParams())
	{
		SCOPED_TRACE(params.m_Name);
		const std::string written = CTempFolder::ReadFile(folder.PathOf("images/") + params.m_Name);
		ASSERT_FALSE(written.empty());
		EXPECT_EQ(written, CTempFolder::ReadFile(ShippedImagesFolder() + "/" + params.m_Name));
	}
	// A second run finds every file unchanged and does not rewrite it: its time stays old.
	const std::string background = folder.PathOf("images/background.png");
	const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
	ASSERT_EQ(utimensat(AT_FDCWD, background.c_str(), old, 0), 0);
	ASSERT_TRUE(WriteSkinImages(folder.PathOf("images"), error)) << error;
	struct stat info;
	ASSERT_EQ(stat(background.c_str(), &info), 0);
	EXPECT_EQ(info.st_mtim.tv_sec, 1000000000);
}

TEST(SkinImages, UnknownNamesDrawNothingAndAFileInPlaceOfTheFolderFails)
{
	EXPECT_TRUE(Tools::SkinArt::DrawImagePNG("missing.png").empty());
	CTempFolder folder;
	folder.WriteFile("images", "a file, not a folder");
	std::string error;
	EXPECT_FALSE(WriteSkinImages(folder.PathOf("images"), error));
	EXPECT_NE(error.find("images"), std::string::npos) << error;
}
