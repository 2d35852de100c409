// Audio files of the stand-in host: reading the user's input as stereo blocks, and writing outputs so
// that nothing appears under the output's name unless the whole command succeeded.
#pragma once

#include "Tools/Host/SHostStatus.h"

#include "Pellix/System/CPendingFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sf_private_tag;

namespace Tools
{
namespace Host
{

struct SPatchedFile;

// Reads any file the sound library reads, mono or stereo, a block at a time.
class CWaveReader
{
public:
	// Bounds on what a file may declare; files outside them are refused as bad input.
	static constexpr int kMinSampleRate = 1000;
	static constexpr int kMaxSampleRate = 768000;

	CWaveReader();
	CWaveReader(const CWaveReader&) = delete;
	CWaveReader& operator=(const CWaveReader&) = delete;
	~CWaveReader();

	// Refuses, as bad input, anything but a regular file (opened without waiting on a FIFO), a file the
	// sound library cannot read, one that holds fewer frames than its header announces, one of which the
	// library would read more frames than the header's sizes hold (header bytes as samples), and one
	// whose header announces no audio while samples follow it.
	SHostStatus Open(const std::string& path);
	int GetSampleRate() const { return m_SampleRate; }
	int GetChannels() const { return m_Channels; }
	// The length the file declares.
	int64_t GetFrames() const { return m_Frames; }
	// Reads up to `frames` frames into the two channels (a mono file feeds both); the number of frames
	// read, 0 at the end. A read error is bad input, and so is a file that ends before the length its
	// header announced (headers written while streaming announce none).
	SHostStatus ReadStereo(float* left, float* right, uint32_t frames, uint32_t& framesRead);

private:
	std::string m_Path;
	sf_private_tag* m_File = nullptr;
	int m_SampleRate = 0;
	int m_Channels = 0;
	int64_t m_Frames = 0;
	// The length the header announced, -1 when it announced none.
	int64_t m_AnnouncedFrames = -1;
	// Whether that length was counted from the last Ogg page rather than read from a header.
	bool m_CountedFromLastPage = false;
	// Whether the library's own count is one the audio must reach (not an estimate of it).
	bool m_LibraryCountHolds = true;
	int64_t m_FramesRead = 0;
	// An MP3 stream, whose decoder is kept from printing while it reads.
	bool m_Quiet = false;
	std::vector<float> m_Interleaved;
	// The file as the library sees it when some of its bytes are presented otherwise; it owns the
	// descriptor and outlives m_File.
	std::unique_ptr<SPatchedFile> m_Patched;
};

// Writes a stereo 32-bit float WAV file through a pending file: the plain IEEE float format with
// its short extension, which every reader takes without a remark. Room for an RF64 size chunk is
// kept at the start, and the file becomes RF64 when its sizes pass what a RIFF header can hold.
class CWaveWriter
{
public:
	// The largest RIFF size a plain WAV header holds.
	static constexpr uint64_t kMaxRiffSize = 0xFFFFFFFFu;
	// Bytes before the samples.
	static constexpr uint32_t kHeaderBytes = 94;

	// `maxRiffSize` is the size past which the file is RF64 (smaller only in tests).
	explicit CWaveWriter(uint64_t maxRiffSize = kMaxRiffSize) : m_MaxRiffSize(maxRiffSize) {}
	CWaveWriter(const CWaveWriter&) = delete;
	CWaveWriter& operator=(const CWaveWriter&) = delete;
	~CWaveWriter() = default;

	SHostStatus Create(const std::string& path, int sampleRate);
	SHostStatus WriteStereo(const float* left, const float* right, uint32_t frames);
	// The samples written since Create that are infinite or not a number.
	uint64_t GetNonFiniteSamples() const { return m_NonFiniteSamples; }
	// Whether the path still takes the file (see CPendingFile::CheckTarget).
	SHostStatus CheckTarget() const;
	// Writes the final header and moves the file to its path.
	SHostStatus Commit();

private:
	SHostStatus Flush();
	SHostStatus WriteAt(const unsigned char* bytes, size_t count, int64_t offset);
	void BuildHeader(unsigned char* header) const;

	uint64_t m_MaxRiffSize;
	std::string m_Path;
	Pellix::System::CPendingFile m_Pending;
	int m_SampleRate = 0;
	uint64_t m_Frames = 0;
	uint64_t m_NonFiniteSamples = 0;
	int64_t m_Written = 0;
	std::vector<unsigned char> m_Buffer;
};

} // namespace Host
} // namespace Tools
