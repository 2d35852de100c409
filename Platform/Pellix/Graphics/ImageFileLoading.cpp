#include "Platform/Pellix/Graphics/ImageFileLoading.h"

#include "Pellix/System/CFilePath.h"
#include "Pellix/System/ReadRegularFile.h"
#include "Platform/Pellix/Graphics/CoreGraphicsWrappers.h"
#include "StandIn/CoreGraphics/CoreGraphics.h"
#include "StandIn/ImageIO/ImageSource.h"

#include <cctype>
#include <cstring>
#include <memory>

namespace Pellix
{
namespace Graphics
{

namespace
{

// Decodes straight into the memory of a new 32-bit top-left bitmap context.
class CBitmapContextSink : public StandIn::ImageIO::IPixelSink
{
public:
	~CBitmapContextSink() override { Discard(); }

	uint8_t* Allocate(uint32_t width, uint32_t height, size_t& bytesPerRow) override
	{
		Discard();
		m_Context = CreateFlippedBitmapContext(
		    Core::C2DPoint(static_cast<int32_t>(width), static_cast<int32_t>(height)), 32);
		if (m_Context == nullptr)
			return nullptr;
		bytesPerRow = GetBitmapContextBytesPerRow(m_Context);
		return static_cast<uint8_t*>(GetBitmapContextData(m_Context));
	}

	void Discard() override
	{
		FreeBitmapContext(m_Context);
		m_Context = nullptr;
	}

	CGContextHandle Take()
	{
		CGContextHandle context = m_Context;
		m_Context = nullptr;
		return context;
	}

private:
	CGContextHandle m_Context = nullptr;
};

void SetFlag(bool* flag, bool value)
{
	if (flag != nullptr)
		*flag = value;
}

} // namespace

void FreeBitmapContext(CGContextHandle context)
{
	if (context == nullptr)
		return;
	uint8_t* pixels = static_cast<uint8_t*>(GetBitmapContextData(context));
	CGContextRelease(context);
	delete[] pixels;
}

CGContextHandle LoadPNGBitmapFromStream(FILE* file, bool* hasAlpha)
{
	SetFlag(hasAlpha, false);
	CBitmapContextSink sink;
	StandIn::ImageIO::SDecodedImage image;
	if (!StandIn::ImageIO::DecodePNG(file, sink, image))
		return nullptr;
	SetFlag(hasAlpha, image.translucent);
	return sink.Take();
}

CGContextHandle LoadPNGBitmap(const char* path, bool* hasAlpha)
{
	SetFlag(hasAlpha, false);
	if (path == nullptr || *path == '\0')
		return nullptr;
	FILE* file = System::OpenRegularFileStream(path);
	if (file == nullptr)
		return nullptr;
	CGContextHandle context = LoadPNGBitmapFromStream(file, hasAlpha);
	std::fclose(file);
	return context;
}

CGContextHandle LoadImageFileBitmapFromStream(FILE* file, bool* hasAlpha)
{
	SetFlag(hasAlpha, false);
	CBitmapContextSink sink;
	StandIn::ImageIO::SSourceImage image;
	if (!StandIn::ImageIO::DecodeImageStream(file, sink, image))
		return nullptr;
	SetFlag(hasAlpha, image.bitsPerPixel == 32);
	return sink.Take();
}

CGContextHandle LoadImageFileBitmap(const char* path, bool* hasAlpha)
{
	SetFlag(hasAlpha, false);
	if (path == nullptr || *path == '\0')
		return nullptr;
	FILE* file = System::OpenRegularFileStream(path);
	if (file == nullptr)
		return nullptr;
	CGContextHandle context = LoadImageFileBitmapFromStream(file, hasAlpha);
	std::fclose(file);
	return context;
}

CGContextHandle LoadNativeImageBitmap(const char* path, bool* hasAlpha)
{
	SetFlag(hasAlpha, false);
	if (path == nullptr || *path == '\0')
		return nullptr;
	std::unique_ptr<char[]> extension(System::GetFileExtension(Core::CCharString(path)));
	bool png = false;
	if (extension)
	{
		for (char* c = extension.get(); *c != '\0'; ++c)
			*c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
		png = std::strcmp(extension.get(), ".png") == 0;
	}
	return png ? LoadPNGBitmap(path, hasAlpha) : LoadImageFileBitmap(path, hasAlpha);
}

} // namespace Graphics
} // namespace Pellix

#include "Platform/Pellix/Graphics/CoreGraphicsImageWrappers.h"

namespace Pellix
{
namespace Graphics
{

namespace
{

CGImageHandle ImageOver(CGContextHandle context, bool* hasAlpha)
{
	CGImageHandle image = CreateImageFromBitmapContext(context);
	if (image == nullptr && hasAlpha != nullptr)
		*hasAlpha = false;
	return image;
}

} // namespace

CGImageHandle LoadImageFile(const char* path, bool* hasAlpha)
{
	return ImageOver(LoadImageFileBitmap(path, hasAlpha), hasAlpha);
}

CGImageHandle LoadNativeImage(const char* path, bool* hasAlpha)
{
	return ImageOver(LoadNativeImageBitmap(path, hasAlpha), hasAlpha);
}

} // namespace Graphics
} // namespace Pellix

