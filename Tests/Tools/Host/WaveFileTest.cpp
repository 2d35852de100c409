// The stand-in host's audio files in the test process: the output format read back by the sound
// library, the switch to RF64 at a small size limit, and inputs whose headers promise more than they
// hold.

#include "Support/TempFolder.h"
#include "Tools/Host/CWaveFile.h"
#include "Tools/Host/HostProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sndfile.h>

#include <cstdio>
#include <string>
#include <vector>

using HostTest::ReadWave;
using HostTest::SWave;
using PellixTest::CTempFolder;
using testing::HasSubstr;
using Tools::Host::CWaveReader;
using Tools::Host::CWaveWriter;
using Tools::Host::SHostStatus;

namespace
{

// Writes `frames` frames of a ramp through the writer; left is n / 1000, right its negative.
SHostStatus WriteRamp(CWaveWriter& writer, const std::string& path, uint32_t frames)
{
	SHostStatus status = writer.Create(path, 44100);
	std::vector<float> left(frames);
	std::vector<float> right(frames);
	for (uint32_t n = 0; n < frames; ++n)
	{
		left[n] = static_cast<float>(n) / 1000.0f;
		right[n] = -left[n];
	}
	// In two calls, so that the samples cross the writer's buffer.
	const uint32_t first = frames / 3;
	if (status.IsOk())
		status = writer.WriteStereo(left.data(), right.data(), first);
	if (status.IsOk())
		status = writer.WriteStereo(left.data() + first, right.data() + first, frames - first);
	if (status.IsOk())
		status = writer.Commit();
	return status;
}

// The sound library's report on what it met in the header; "***" marks what it found wrong.
std::string HeaderLog(const std::string& path)
{
	SF_INFO info{};
	SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
	if (file == nullptr)
		return "cannot open";
	char log[4096] = {};
	sf_command(file, SFC_GET_LOG_INFO, log, sizeof log);
	sf_close(file);
	return log;
}

} // namespace

TEST(WaveFile, OutputsArePlainFloatWavesUntilTheirSizesPassTheRiffLimitThenRF64)
{
	CTempFolder folder;
	const uint32_t frames = 20000;
	// 20000 frames are 160000 bytes of samples: a limit below that makes the file RF64, as 4 GiB does
	// for a long render.
	const struct
	{
		const char* what;
		uint64_t limit;
		int container;
	} cases[] = {{"the real limit", CWaveWriter::kMaxRiffSize, SF_FORMAT_WAV},
	             {"exactly the size", CWaveWriter::kHeaderBytes - 8 + frames * 8ull, SF_FORMAT_WAV},
	             {"one byte below the size", CWaveWriter::kHeaderBytes - 9 + frames * 8ull, SF_FORMAT_RF64},
	             {"a small limit", 1000, SF_FORMAT_RF64}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		const std::string path = folder.PathOf("out.wav");
		CWaveWriter writer(c.limit);
		const SHostStatus status = WriteRamp(writer, path, frames);
		ASSERT_TRUE(status.IsOk()) << status.m_Message;
		const SWave wave = ReadWave(path);
		EXPECT_EQ(wave.m_Format, c.container | SF_FORMAT_FLOAT);
		EXPECT_EQ(wave.m_SampleRate, 44100);
		ASSERT_EQ(wave.GetFrames(), frames);
		for (uint32_t n = 0; n < frames; n += 997)
		{
			EXPECT_EQ(wave.At(n, 0), static_cast<float>(n) / 1000.0f);
			EXPECT_EQ(wave.At(n, 1), -static_cast<float>(n) / 1000.0f);
		}
		// Nothing the library had to excuse: sizes that match, no chunk it does not know.
		EXPECT_THAT(HeaderLog(path), testing::Not(HasSubstr("***")));
		EXPECT_THAT(HeaderLog(path), testing::Not(HasSubstr("should be")));
	}

	// The plain file's format chunk: IEEE float with the two-byte extension readers look for, no
	// extensible header and no peak chunk.
	CWaveWriter writer;
	ASSERT_TRUE(WriteRamp(writer, folder.PathOf("plain.wav"), 10).IsOk());
	const std::string bytes = CTempFolder::ReadFile(folder.PathOf("plain.wav"));
	const size_t format = bytes.find("fmt ");
	ASSERT_NE(format, std::string::npos);
	EXPECT_EQ(bytes.substr(format + 4, 6), std::string("\x12\0\0\0\x03\0", 6));
	EXPECT_EQ(bytes.find("PEAK"), std::string::npos);
	EXPECT_EQ(bytes.size(), CWaveWriter::kHeaderBytes + 80u);
}

TEST(WaveFile, InputsOfAnyContainerThatHoldLessThanTheirHeaderAnnouncesAreRefusedAtOpen)
{
	CTempFolder folder;
	const SWave sine = HostTest::MakeSine(44100, 2, 0.5, 440.0, 0.3);
	const struct
	{
		const char* what;
		int format;
	} containers[] = {
	    {"AIFF", SF_FORMAT_AIFF | SF_FORMAT_PCM_16}, {"AU", SF_FORMAT_AU | SF_FORMAT_PCM_16},
	    {"W64", SF_FORMAT_W64 | SF_FORMAT_PCM_16},   {"VOC", SF_FORMAT_VOC | SF_FORMAT_PCM_16},
	    {"RF64", SF_FORMAT_RF64 | SF_FORMAT_FLOAT},  {"NIST", SF_FORMAT_NIST | SF_FORMAT_PCM_16},
	    {"CAF", SF_FORMAT_CAF | SF_FORMAT_PCM_16},   {"WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
	};
	for (const auto& c : containers)
	{
		SCOPED_TRACE(c.what);
		SWave wave = sine;
		wave.m_Format = c.format;
		const std::string whole = folder.PathOf("whole");
		HostTest::WriteWave(whole, wave);
		const std::string bytes = CTempFolder::ReadFile(whole);
		ASSERT_GT(bytes.size(), 10000u);

		CWaveReader intact;
		const SHostStatus opened = intact.Open(whole);
		EXPECT_TRUE(opened.IsOk()) << opened.m_Message;
		EXPECT_EQ(intact.GetFrames(), static_cast<int64_t>(sine.GetFrames()));

		// Cut in the middle of the samples: refused before a single block is read. The sound library
		// refuses a cut CAF file itself.
		folder.WriteFile("cut", bytes.substr(0, bytes.size() / 2));
		CWaveReader cut;
		const SHostStatus status = cut.Open(folder.PathOf("cut"));
		EXPECT_EQ(status.m_ExitCode, SHostStatus::kExitBadInput);
		if ((c.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_CAF)
		{
			EXPECT_THAT(status.m_Message, HasSubstr("is damaged: it ends after "));
			EXPECT_THAT(status.m_Message, HasSubstr("but its header announces " + std::to_string(sine.GetFrames())));
		}
	}
}

TEST(WaveFile, HeadersWrittenWhileStreamingAnnounceNoLengthAndAreReadAsTheyAre)
{
	CTempFolder folder;
	SWave wave = HostTest::MakeSine(44100, 1, 0.2, 440.0, 0.3);
	wave.m_Format = SF_FORMAT_AU | SF_FORMAT_PCM_16;
	HostTest::WriteWave(folder.PathOf("whole.au"), wave);
	std::string bytes = CTempFolder::ReadFile(folder.PathOf("whole.au"));
	// The AU data size field, big-endian at offset 8: all ones when the writer could not tell it.
	bytes.replace(8, 4, std::string(4, '\xFF'));
	folder.WriteFile("streamed.au", bytes.substr(0, bytes.size() / 2));
	CWaveReader reader;
	const SHostStatus status = reader.Open(folder.PathOf("streamed.au"));
	ASSERT_TRUE(status.IsOk()) << status.m_Message;
	std::vector<float> left(65536);
	std::vector<float> right(65536);
	uint32_t frames = 0;
	ASSERT_TRUE(reader.ReadStereo(left.data(), right.data(), 65536, frames).IsOk());
	EXPECT_GT(frames, 0u);
	EXPECT_TRUE(reader.ReadStereo(left.data(), right.data(), 65536, frames).IsOk());
	EXPECT_EQ(frames, 0u);
}
