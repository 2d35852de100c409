// Audio files of the stand-in host: reading the user's input as stereo blocks, and writing outputs so
// that nothing appears under the output's name unless the whole command succeeded.
#pragma once

#include "Tools/Host/CPendingFile.h"
#include "Tools/Host/SHostStatus.h"

#include <cstdint>
#include <string>
#include <vector>

struct sf_private_tag;

namespace Tools
{
namespace Host
{

// Reads any file the sound library reads, mono or stereo, a block at a time.
class CWaveReader
{
public:
	// Bounds on what a file may declare; files outside them are refused as bad input.
	static constexpr int kMinSampleRate = 1000;
	static constexpr int kMaxSampleRate = 768000;

	CWaveReader() = default;
	CWaveReader(const CWaveReader&) = delete;
	CWaveReader& operator=(const CWaveReader&) = delete;
	~CWaveReader();

	SHostStatus Open(const std::string& path);
	int GetSampleRate() const { return m_SampleRate; }
	int GetChannels() const { return m_Channels; }
	// The length the file declares.
	int64_t GetFrames() const { return m_Frames; }
	// Reads up to `frames` frames into the two channels (a mono file feeds both); the number of frames
	// read, 0 at the end. A read error is bad input, and so is a file that ends before the length its
	// header announced (a WAV header written while streaming announces none; an Ogg Vorbis file
	// announces its length in its last page).
	SHostStatus ReadStereo(float* left, float* right, uint32_t frames, uint32_t& framesRead);

private:
	std::string m_Path;
	sf_private_tag* m_File = nullptr;
	int m_SampleRate = 0;
	int m_Channels = 0;
	int64_t m_Frames = 0;
	// The length the header announced, -1 when it announced none.
	int64_t m_AnnouncedFrames = -1;
	int64_t m_FramesRead = 0;
	std::vector<float> m_Interleaved;
};

// Writes a stereo 32-bit float WAV file, with the extensible header that readers expect of floats,
// through a pending file.
class CWaveWriter
{
public:
	CWaveWriter() = default;
	CWaveWriter(const CWaveWriter&) = delete;
	CWaveWriter& operator=(const CWaveWriter&) = delete;
	~CWaveWriter();

	SHostStatus Create(const std::string& path, int sampleRate);
	SHostStatus WriteStereo(const float* left, const float* right, uint32_t frames);
	// Finishes the file and moves it to its path.
	SHostStatus Commit();

private:
	void Close();

	std::string m_Path;
	CPendingFile m_Pending;
	sf_private_tag* m_File = nullptr;
	std::vector<float> m_Interleaved;
};

} // namespace Host
} // namespace Tools
