/*
 * Decodes image files into flipped 32-bit bitmap contexts: decoders write straight into a
 * context's pixels through a sink that owns the context until Take passes it on, and frees it
 * otherwise. PNG loads by path first read files up to 4 MiB whole and look them up, together with
 * the current decoder limits, in a process-wide cache. A hit copies stored pixels into a fresh
 * context; a miss decodes from the rewound stream and stores the result. Other files use the
 * generic decoder, the extension choosing between the two. The image functions turn a loaded
 * context into an image that takes it over.
 */
#include "Platform/Pellix/Graphics/ImageFileLoading.h"

#include "Pellix/Graphics/CPixelBudget.h"
#include "Pellix/System/CFilePath.h"
#include "Pellix/System/ReadRegularFile.h"
#include "Platform/Pellix/Graphics/CoreGraphicsWrappers.h"
#include "StandIn/CoreGraphics/CoreGraphics.h"
#include "StandIn/ImageIO/ImageDecoding.h"
#include "StandIn/ImageIO/ImageSource.h"

#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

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
	// A context never taken, as after a failed decode, is freed here.
	~CBitmapContextSink() override { Discard(); }

	uint8_t* Allocate(uint32_t width, uint32_t height, size_t& bytesPerRow) override
	{
		// Only the latest allocation is kept; the decode limit refuses a size before any memory is
		// asked for.
		Discard();
		if (!CDecodeLimitScope::Allows(width, height))
			return nullptr;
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
		// Ownership passes to the caller, and the sink forgets the context so its destructor does
		// not free it.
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
	// Fetched before the release: the context does not own the array, and once released it can no
	// longer be asked for it.
	uint8_t* pixels = static_cast<uint8_t*>(GetBitmapContextData(context));
	CGContextRelease(context);
	delete[] pixels;
}

CGContextHandle LoadPNGBitmapFromStream(FILE* file, bool* hasAlpha)
{
	// Cleared first so every failure leaves false.
	SetFlag(hasAlpha, false);
	CBitmapContextSink sink;
	StandIn::ImageIO::SDecodedImage image;
	if (!StandIn::ImageIO::DecodePNG(file, sink, image))
		return nullptr;
	SetFlag(hasAlpha, image.translucent);
	return sink.Take();
}

namespace
{

// PNG files decoded before, by their whole contents: every editor of a process opens the same skin
// images, and a file whose bytes are those of an earlier one gets that decode's pixels copied
// instead of decoded again. The decoder's limits are part of the key (they decide what decodes at
// all); failures are not kept. Bounded in the size of a file kept and in the memory of all entries,
// the oldest going first.
class CDecodedPNGCache
{
public:
	static constexpr size_t kMaxFileBytes = size_t{4} << 20;
	static constexpr size_t kMaxTotalBytes = size_t{32} << 20;

	static CDecodedPNGCache& Get()
	{
		static CDecodedPNGCache s_Cache;
		return s_Cache;
	}

	// A new context holding the pixels decoded from these bytes before, or null.
	CGContextHandle Find(const std::vector<uint8_t>& file, bool& translucent)
	{
		// The current limits; entries decoded under other limits never match.
		const StandIn::ImageIO::SImageLimits limits = StandIn::ImageIO::GetImageLimits();
		std::lock_guard<std::mutex> guard(m_Lock);
		for (const SEntry& entry : m_Entries)
		{
			if (entry.file.size() != file.size() || !SameLimits(entry.limits, limits) ||
			    std::memcmp(entry.file.data(), file.data(), file.size()) != 0)
				continue;
			// A size the decode limit refuses is refused here too.
			CBitmapContextSink sink;
			size_t bytesPerRow = 0;
			// Allocating through a sink applies the current decode limit and yields the context's
			// possibly padded row length.
			uint8_t* pixels = sink.Allocate(entry.width, entry.height, bytesPerRow);
			const size_t rowBytes = size_t{entry.width} * 4;
			if (pixels == nullptr || bytesPerRow < rowBytes)
				return nullptr;
			for (uint32_t y = 0; y < entry.height; ++y)
				std::memcpy(pixels + y * bytesPerRow, entry.pixels.data() + y * rowBytes, rowBytes);
			translucent = entry.translucent;
			return sink.Take();
		}
		return nullptr;
	}

	// Copies are made before the lock is taken, so the lock guards only the list and the byte
	// count; nothing checks for an entry with the same bytes.
	void Add(std::vector<uint8_t> file, CGContextHandle context, bool translucent)
	{
		const Core::C2DPoint size = GetBitmapContextSize(context);
		if (size.x <= 0 || size.y <= 0)
			return;
		const size_t width = static_cast<size_t>(size.x);
		const size_t height = static_cast<size_t>(size.y);
		const size_t bytesPerRow = GetBitmapContextBytesPerRow(context);
		const uint8_t* pixels = static_cast<const uint8_t*>(GetBitmapContextData(context));
		const size_t rowBytes = width * 4;
		// Bounding height by kMaxTotalBytes / rowBytes keeps rowBytes × height from overflowing:
		// rows of 4000 bytes allow at most 8388 rows.
		if (pixels == nullptr || bytesPerRow < rowBytes || height > kMaxTotalBytes / rowBytes)
			return;
		const size_t cost = file.size() + rowBytes * height;
		// An entry larger than the whole budget is never kept.
		if (cost > kMaxTotalBytes)
			return;
		SEntry entry;
		entry.limits = StandIn::ImageIO::GetImageLimits();
		entry.width = static_cast<uint32_t>(width);
		entry.height = static_cast<uint32_t>(height);
		entry.translucent = translucent;
		entry.pixels.resize(rowBytes * height);
		for (size_t y = 0; y < height; ++y)
			std::memcpy(entry.pixels.data() + y * rowBytes, pixels + y * bytesPerRow, rowBytes);
		entry.file = std::move(file);
		std::lock_guard<std::mutex> guard(m_Lock);
		// Oldest first: holding 30 MiB, a 4 MiB entry drops front entries until at most 28 MiB
		// remain.
		while (!m_Entries.empty() && m_Bytes + cost > kMaxTotalBytes)
		{
			m_Bytes -= Cost(m_Entries.front());
			m_Entries.pop_front();
		}
		m_Entries.push_back(std::move(entry));
		m_Bytes += cost;
	}

private:
	struct SEntry
	{
		std::vector<uint8_t> file;
		StandIn::ImageIO::SImageLimits limits;
		uint32_t width = 0;
		uint32_t height = 0;
		bool translucent = false;
		// Rows of width × 4 bytes, without the context's row padding.
		std::vector<uint8_t> pixels;
	};

	static bool SameLimits(const StandIn::ImageIO::SImageLimits& a, const StandIn::ImageIO::SImageLimits& b)
	{
		return a.maxSide == b.maxSide && a.maxBytes == b.maxBytes;
	}
	// Must equal the cost added in Add, or m_Bytes drifts as entries are evicted.
	static size_t Cost(const SEntry& entry) { return entry.file.size() + entry.pixels.size(); }

	std::mutex m_Lock;
	std::deque<SEntry> m_Entries;
	size_t m_Bytes = 0;
};

// The whole of a file no larger than the cache keeps, read from the start; false (and the stream
// back at its start) otherwise.
bool ReadWholeFile(FILE* file, std::vector<uint8_t>& bytes)
{
	struct stat status;
	// Empty files and files over kMaxFileBytes return before any read, leaving the stream
	// untouched.
	if (fstat(fileno(file), &status) != 0 || status.st_size <= 0 ||
	    static_cast<unsigned long long>(status.st_size) > CDecodedPNGCache::kMaxFileBytes)
		return false;
	bytes.resize(static_cast<size_t>(status.st_size));
	// Whole only if the full size was read and the next read hits end of file, so a file that grew
	// after fstat is not taken.
	const bool whole = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fgetc(file) == EOF;
	// Clears the end-of-file and error flags so the decoder can read after the rewind.
	std::clearerr(file);
	return std::fseek(file, 0, SEEK_SET) == 0 && whole;
}

} // namespace

CGContextHandle LoadPNGBitmap(const char* path, bool* hasAlpha)
{
	SetFlag(hasAlpha, false);
	if (path == nullptr || *path == '\0')
		return nullptr;
	FILE* file = System::OpenRegularFileStream(path);
	if (file == nullptr)
		return nullptr;
	std::vector<uint8_t> bytes;
	const bool keep = ReadWholeFile(file, bytes);
	bool translucent = false;
	// The cache is asked only for files read whole; a hit skips decoding.
	CGContextHandle context = keep ? CDecodedPNGCache::Get().Find(bytes, translucent) : nullptr;
	if (context != nullptr)
		SetFlag(hasAlpha, translucent);
	else
	{
		// ReadWholeFile rewound the stream, so decoding starts at byte 0.
		context = LoadPNGBitmapFromStream(file, &translucent);
		SetFlag(hasAlpha, translucent);
		if (context != nullptr && keep)
			CDecodedPNGCache::Get().Add(std::move(bytes), context, translucent);
	}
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
	// 32 bits per pixel counts as alpha, 24 as opaque.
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
	// The extension, dot included, in an array freed on return; a null extension leaves png false.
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
	// The loader may have set hasAlpha; a failed image resets it, so a null result never claims
	// alpha.
	if (image == nullptr && hasAlpha != nullptr)
		*hasAlpha = false;
	return image;
}

} // namespace

CGImageHandle LoadImageFile(const char* path, bool* hasAlpha)
{
	// The loader runs first and writes hasAlpha; the image step then takes over its context, a
	// null one included.
	return ImageOver(LoadImageFileBitmap(path, hasAlpha), hasAlpha);
}

CGImageHandle LoadNativeImage(const char* path, bool* hasAlpha)
{
	return ImageOver(LoadNativeImageBitmap(path, hasAlpha), hasAlpha);
}

} // namespace Graphics
} // namespace Pellix

