// SKIN documents through the skin UI factory, read as the skin window reads them (the pre-parse,
// the full pass, then the factory reset), into a skin window and native hosts that are fakes without
// a display. Every input must end without a crash, a leak or a hang; a failed read must say so; a
// read that succeeds must have unwound every stack; every widget and cell it built must be reachable
// for the trace; and once unloaded, it must leave nothing behind: a reference skin read afterwards
// gives the same trace as on a fresh window.
#include "FuzzSupport.h"

#include "Graphics/ImageFileWriting.h"
#include "Support/SkinUITrace.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{

const char kReference[] =
    "<SKIN><FUNCTION_INVOKE_ACTION id='act' function='OpenUrl' arg_url=\"'x'\"/>"
    "<ROW margin='2' spacing='1'><IMAGE image='a.png'/><INVISIBLE_ACTION_BUTTON action='act' width='3'/>"
    "<IMAGE_GROUP_BOX image='b.png' height='12'><IMAGE width='4' height='5'/></IMAGE_GROUP_BOX></ROW>"
    "<EXPOSED_OBJECTS object_ids='window.opacity'/></SKIN>";

void PutBigEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
	for (int shift = 24; shift >= 0; shift -= 8)
		bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size)
{
	std::uint32_t crc = 0xFFFFFFFFu;
	for (std::size_t i = 0; i < size; ++i)
	{
		crc ^= data[i];
		for (int bit = 0; bit < 8; ++bit)
			crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
	}
	return ~crc;
}

void PutChunk(std::vector<std::uint8_t>& bytes, const char* type, const std::vector<std::uint8_t>& data)
{
	PutBigEndian(bytes, static_cast<std::uint32_t>(data.size()));
	const std::size_t start = bytes.size();
	bytes.insert(bytes.end(), type, type + 4);
	bytes.insert(bytes.end(), data.begin(), data.end());
	PutBigEndian(bytes, Crc32(bytes.data() + start, bytes.size() - start));
}

// A PNG whose header claims 8000 × 8000 pixels (256 MB decoded, within the decoder's own limits) over
// the data of one row, stored uncompressed: a skin that names it must refuse it before its pixels are
// allocated.
void WriteClaimingPNG(const std::string& path)
{
	const std::uint32_t side = 8000;
	std::vector<std::uint8_t> bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
	std::vector<std::uint8_t> header;
	PutBigEndian(header, side);
	PutBigEndian(header, side);
	header.insert(header.end(), {8, 6, 0, 0, 0});
	PutChunk(bytes, "IHDR", header);
	const std::uint16_t rowSize = static_cast<std::uint16_t>(1 + side * 4);
	std::vector<std::uint8_t> stream{0x78, 0x01, 0x01, static_cast<std::uint8_t>(rowSize),
	                                 static_cast<std::uint8_t>(rowSize >> 8), static_cast<std::uint8_t>(~rowSize),
	                                 static_cast<std::uint8_t>(~rowSize >> 8)};
	stream.resize(stream.size() + rowSize, 0);
	// The Adler-32 of a row of zeros: 1 + 0, then the sum of those running sums.
	PutBigEndian(stream, (static_cast<std::uint32_t>(rowSize) % 65521u) << 16 | 1u);
	PutChunk(bytes, "IDAT", stream);
	PutChunk(bytes, "IEND", {});
	PellixFuzz::WriteFileBytes(path, bytes.data(), bytes.size());
}

const std::string& Folder()
{
	static const std::string folder = [] {
		const std::string path = PellixFuzz::ScratchFolder() + "/skin";
		PellixFuzz::WriteFileBytes(path + "/reference.xml", reinterpret_cast<const std::uint8_t*>(kReference),
		                           sizeof kReference - 1);
		// A 10 × 10 opaque image as "a.png" and as the top left part of "b.png".
		const std::vector<std::uint8_t> white(400, 255);
		PellixFuzz::Require(PellixTest::WriteRGBAPNG(path + "/a.png", 10, 10, white) &&
		                        PellixTest::WriteRGBAPNG(path + "/b_top_left.png", 10, 10, white),
		                    "the images are written");
		WriteClaimingPNG(path + "/huge.png");
		return path;
	}();
	return folder;
}

// The trace below the window's own line: the window keeps what a skin set on it (its visibility).
std::string TraceBelowWindow(const std::string& trace)
{
	return trace.substr(trace.find('\n') + 1);
}

const std::string& ReferenceTrace()
{
	static const std::string trace = [] {
		PellixTest::CSkinUITrace reference;
		PellixFuzz::Require(reference.Load(Folder() + "/reference.xml"), "the reference skin loads");
		return TraceBelowWindow(reference.Describe());
	}();
	return trace;
}

bool Logged(PellixTest::CSkinUITrace& trace, const char* text)
{
	for (int i = 0; i < trace.Log().GetMessagesCount(); ++i)
		if (std::strcmp(trace.Log().GetMessageAt(i).GetText(), text) == 0)
			return true;
	return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
	const std::string& reference = ReferenceTrace();
	const std::string path = Folder() + "/main.xml";
	PellixFuzz::WriteFileBytes(path, data, size);

	PellixTest::CSkinUITrace trace;
	Pellix::SkinEngine::CSkinUIFactory& factory = trace.Factory();
	const bool ok = factory.Parse(path.c_str());
	PellixFuzz::Require(ok || Logged(trace, "Fatal error: skin parsing failed"), "a failed read says so");
	PellixFuzz::Require(!ok || !factory.GetHandler().HasOpenElements(), "a complete read unwinds its stacks");
	factory.ResetState();
	trace.Parser().ResetElementHandlers();
	trace.Parser().ClearFileCache();
	// Every widget the read registered is alive and placed somewhere.
	trace.Describe();

	trace.Unload();
	trace.Load(Folder() + "/reference.xml");
	PellixFuzz::Require(TraceBelowWindow(trace.Describe()) == reference, "an unloaded skin leaves nothing behind");
	return 0;
}
