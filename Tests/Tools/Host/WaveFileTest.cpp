// The stand-in host's audio files in the test process: the output format read back by the sound
// library, the switch to RF64 at a small size limit, and inputs whose headers promise more than they
// hold.

#include "Support/TempFolder.h"
#include "Tools/Host/CWaveFile.h"
#include "Tools/Host/HostProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sndfile.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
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

// Bytes from their hexadecimal digits, two a byte.
std::string FromHex(const std::string& hex)
{
	std::string bytes;
	for (size_t i = 0; i + 1 < hex.size(); i += 2)
		bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
	return bytes;
}

void SetLittle32(std::string& bytes, size_t at, uint32_t value)
{
	for (int i = 0; i < 4; ++i)
		bytes[at + i] = static_cast<char>(value >> (8 * i));
}

void SetBig32(std::string& bytes, size_t at, uint32_t value)
{
	for (int i = 0; i < 4; ++i)
		bytes[at + i] = static_cast<char>(value >> (8 * (3 - i)));
}

// Opens the file and reads it to its end as render does: the frames read, or the refusal; the samples
// too, left and right of each frame, when `samples` is given.
SHostStatus ReadToTheEnd(const std::string& path, int64_t& frames, std::vector<float>* samples = nullptr)
{
	frames = 0;
	CWaveReader reader;
	SHostStatus status = reader.Open(path);
	std::vector<float> left(4096);
	std::vector<float> right(4096);
	for (uint32_t got = 1; status.IsOk() && got > 0; frames += got)
	{
		status = reader.ReadStereo(left.data(), right.data(), 4096, got);
		for (uint32_t i = 0; samples != nullptr && i < got; ++i)
		{
			samples->push_back(left[i]);
			samples->push_back(right[i]);
		}
	}
	return status;
}

// Files that other programs wrote, kept beside the tests.
std::string InputFile(const std::string& name)
{
	return std::string(BANDORA_SOURCE_DIR) + "/Tests/Tools/Host/Inputs/" + name;
}

// The samples of a W64 file's data chunk as the sound library gives them: 16-bit integers over 32768,
// 32-bit floats as they are, 64-bit floats rounded to float. None when the chunk is not found.
std::vector<float> Wave64Samples(const std::string& bytes, int sampleBytes, bool isFloat)
{
	static const std::string kDataGuid = FromHex("64617461F3ACD3118CD100C04F8EDB8A");
	const size_t at = bytes.find(kDataGuid);
	std::vector<float> samples;
	if (at == std::string::npos || at + 24 > bytes.size())
		return samples;
	uint64_t size = 0;
	std::memcpy(&size, bytes.data() + at + 16, sizeof size);
	for (size_t offset = at + 24; offset + sampleBytes <= std::min<uint64_t>(bytes.size(), at + size);
	     offset += sampleBytes)
	{
		const char* sample = bytes.data() + offset;
		if (sampleBytes == 2)
		{
			int16_t value = 0;
			std::memcpy(&value, sample, sizeof value);
			samples.push_back(static_cast<float>(value) / 32768.0f);
		}
		else if (sampleBytes == 4 && isFloat)
		{
			float value = 0;
			std::memcpy(&value, sample, sizeof value);
			samples.push_back(value);
		}
		else if (sampleBytes == 8 && isFloat)
		{
			double value = 0;
			std::memcpy(&value, sample, sizeof value);
			samples.push_back(static_cast<float>(value));
		}
	}
	return samples;
}

// What sox 14.4 writes before the first sample when its output is a pipe, where it cannot come back to
// the header: `sox -n -r 48000 -c 2 -b 16 -t wav - synth 1 sine 440 | cat > p.wav`, the same with
// -c 1 -b 24, -b 24, -b 32 -e float, -r 8000 -c 1 -e gsm-full-rate, -t aiff, -c 1 -b 24 -t aiff and
// -b 32 -e float -t aifc. A unit is a frame, or a block of GSM, whose frames the library counts.
struct SSoxStream
{
	const char* m_What;
	std::string m_Header;
	uint32_t m_UnitBytes;
	bool m_Aiff;
};

const SSoxStream kSoxStreams[] = {
    {"WAV, 16-bit stereo",
     FromHex("5249464624F0FF7F57415645666D7420100000000100020080BB000000EE0200040010006461746100F0FF7F"), 4,
     false},
    {"WAV, 24-bit mono",
     FromHex(
         "5249464648F0FF7F57415645666D742028000000FEFF010080BB00008032020003001800160018000400000001000000"
         "00001000800000AA00389B71666163740400000055A5AA2A64617461FFEFFF7F"),
     3, false},
    {"WAV, 24-bit stereo",
     FromHex(
         "5249464644F0FF7F57415645666D742028000000FEFF020080BB00000065040006001800160018000300000001000000"
         "00001000800000AA00389B716661637404000000AA52551564617461FCEFFF7F"),
     6, false},
    {"WAV, 32-bit float stereo",
     FromHex(
         "5249464632F0FF7F57415645666D7420120000000300020080BB000000DC0500080020000000666163740400000000FE"
         "FF0F6461746100F0FF7F"),
     8, false},
    {"WAV, GSM 6.10 mono",
     FromHex(
         "52494646F6EFFF7F57415645666D74201400000031000100401F00005906000041000000020040016661637404000000"
         "8012277664617461C2EFFF7F"),
     65, false},
    {"AIFF, 16-bit stereo",
     FromHex(
         "464F524D7F00005041494646434F4D540000001A0001E7442F060000001050726F63657373656420627920536F58434F"
         "4D4D0000001200021FC000000010400EBB8000000000000053534E447F0000080000000000000000"),
     4, true},
    {"AIFF, 24-bit mono",
     FromHex(
         "464F524D7F00004F41494646434F4D540000001A0001E7442F060000001050726F63657373656420627920536F58434F"
         "4D4D0000001200012A5555550018400EBB8000000000000053534E447F0000070000000000000000"),
     3, true},
    {"AIFC, 32-bit float stereo",
     FromHex(
         "464F524D7F000054414946434656455200000004A2805140434F4D4D0000002C00020FE000000020400EBB8000000000"
         "0000666C33321533322D62697420666C6F6174696E6720706F696E7453534E447F0000080000000000000000"),
     8, true},
};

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
		// The sound library refuses the file cut short itself.
		bool libraryRefusesCut = false;
	} containers[] = {
	    {"AIFF", SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
	    {"AU", SF_FORMAT_AU | SF_FORMAT_PCM_16},
	    {"W64", SF_FORMAT_W64 | SF_FORMAT_PCM_16},
	    {"VOC", SF_FORMAT_VOC | SF_FORMAT_PCM_16},
	    // A type 8 block gives the channels of the 8-bit samples after it.
	    {"VOC, 8-bit stereo", SF_FORMAT_VOC | SF_FORMAT_PCM_U8, true},
	    {"RF64", SF_FORMAT_RF64 | SF_FORMAT_FLOAT},
	    {"NIST", SF_FORMAT_NIST | SF_FORMAT_PCM_16},
	    {"MAT5", SF_FORMAT_MAT5 | SF_FORMAT_PCM_16},
	    {"CAF", SF_FORMAT_CAF | SF_FORMAT_PCM_16, true},
	    {"WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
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

		// Cut in the middle of the samples: refused before a single block is read.
		folder.WriteFile("cut", bytes.substr(0, bytes.size() / 2));
		CWaveReader cut;
		const SHostStatus status = cut.Open(folder.PathOf("cut"));
		EXPECT_EQ(status.m_ExitCode, SHostStatus::kExitBadInput);
		if (!c.libraryRefusesCut)
		{
			EXPECT_THAT(status.m_Message, HasSubstr("is damaged: it ends after "));
			EXPECT_THAT(status.m_Message,
			            HasSubstr("but its header announces " + std::to_string(sine.GetFrames())));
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

TEST(WaveFile, HeadersSoxLeftOpenOnAPipeAreReadWholeAndTheSameHeadersOfAFinishedWriteCutShortAreRefused)
{
	CTempFolder folder;
	const uint32_t units = 300;
	std::vector<SSoxStream> streams(std::begin(kSoxStreams), std::end(kSoxStreams));
	// An AIFF frame count that libsndfile leaves 0 until it closes the file, or all ones.
	for (uint32_t count : {0u, 0xFFFFFFFFu})
	{
		SSoxStream stream = kSoxStreams[5]; // AIFF, 16-bit stereo
		SetBig32(stream.m_Header, stream.m_Header.find("COMM") + 10, count);
		stream.m_What = count == 0 ? "AIFF, a frame count of 0" : "AIFF, a frame count of all ones";
		streams.push_back(stream);
	}
	for (const SSoxStream& stream : streams)
	{
		SCOPED_TRACE(stream.m_What);
		const std::string samples(units * stream.m_UnitBytes, '\0');
		const std::string path = folder.WriteFile("streamed", stream.m_Header + samples);
		const bool gsm = stream.m_UnitBytes == 65;
		const int64_t library = static_cast<int64_t>(ReadWave(path).GetFrames());
		if (!gsm)
		{
			EXPECT_EQ(library, int64_t{units});
		}
		int64_t frames = 0;
		const SHostStatus status = ReadToTheEnd(path, frames);
		ASSERT_TRUE(status.IsOk()) << status.m_Message;
		EXPECT_GT(frames, 0);
		EXPECT_EQ(frames, library);
		// The blocks of GSM hold more frames than their bytes tell, and its header is not checked.
		if (gsm)
			continue;

		// The sizes of a finished write of twice the frames, cut after half of them.
		std::string finished = stream.m_Header;
		const size_t header = finished.size();
		const uint32_t announced = 2 * units * stream.m_UnitBytes;
		if (stream.m_Aiff)
		{
			SetBig32(finished, 4, static_cast<uint32_t>(header - 8) + announced);
			SetBig32(finished, finished.find("COMM") + 10, 2 * units);
			SetBig32(finished, header - 12, 8 + announced);
		}
		else
		{
			SetLittle32(finished, 4, static_cast<uint32_t>(header - 8) + announced);
			SetLittle32(finished, header - 4, announced);
		}
		const std::string cut = folder.WriteFile("cut", finished + samples);
		const SHostStatus refused = ReadToTheEnd(cut, frames);
		EXPECT_EQ(refused.m_ExitCode, SHostStatus::kExitBadInput);
		EXPECT_THAT(refused.m_Message,
		            HasSubstr("is damaged: it ends after 300 frames, but its header announces 600"));
	}
}

TEST(WaveFile, AHeaderThatAnnouncesNoAudioIsRefusedWhenSamplesFollowItAndEmptyWhenOnlyChunksDo)
{
	CTempFolder folder;
	const std::string samples(1200, '\x11');
	// The 16-bit stereo WAV header with a data size of 0.
	std::string wave = kSoxStreams[0].m_Header;
	SetLittle32(wave, wave.size() - 4, 0);
	// The header, then `after`, with the RIFF size given or that of the whole file.
	const auto waveWith = [&](const std::string& after, int64_t riff = -1)
	{
		std::string bytes = wave + after;
		SetLittle32(bytes, 4,
		            static_cast<uint32_t>(riff >= 0 ? riff : static_cast<int64_t>(bytes.size()) - 8));
		return bytes;
	};
	const std::string list = "LIST" + std::string("\x0C\0\0\0INFOISFT\0\0\0\0", 16);
	const std::string oddList = "LIST" + std::string("\x0B\0\0\0INFOISFT\0\0\0", 15);
	// Sun AU, 16-bit stereo at 48000 Hz, data size 0; and what libsndfile leaves of an AIFF whose
	// writer was stopped: a frame count of 0 and an SSND chunk without samples.
	const std::string au = FromHex("2E736E640000001800000000000000030000BB8000000002");
	// An RF64 file whose 64-bit data size is 0.
	SWave rf64Wave = HostTest::MakeSine(48000, 2, 0.01, 440.0, 0.5);
	rf64Wave.m_Format = SF_FORMAT_RF64 | SF_FORMAT_PCM_16;
	HostTest::WriteWave(folder.PathOf("whole.rf64"), rf64Wave);
	std::string rf64 = CTempFolder::ReadFile(folder.PathOf("whole.rf64"));
	ASSERT_EQ(rf64.find("ds64"), 12u);
	const size_t rf64Header = rf64.find("data") + 8;
	rf64 = rf64.substr(0, rf64Header);
	SetLittle32(rf64, 12 + 16, 0);
	const std::string aiff =
	    FromHex("464F524DFFFFFFF841494646434F4D4D000000120002000000000010400EBB800000000000"
	            "0053534E44000000080000000000000000");
	// libsndfile's CAF and W64 headers up to their data chunk, which holds no audio here: a CAF data
	// chunk of its edit count alone, a W64 data chunk of its 24-byte header alone. The W64's RIFF size
	// is that of the whole file.
	SWave small = HostTest::MakeSine(48000, 2, 0.01, 440.0, 0.5);
	small.m_Format = SF_FORMAT_CAF | SF_FORMAT_PCM_16;
	HostTest::WriteWave(folder.PathOf("whole.caf"), small);
	std::string caf = CTempFolder::ReadFile(folder.PathOf("whole.caf"));
	caf = caf.substr(0, caf.find("data")) + FromHex("64617461000000000000000400000000");
	const auto cafWith = [&](const std::string& after) { return caf + after; };
	small.m_Format = SF_FORMAT_W64 | SF_FORMAT_PCM_16;
	HostTest::WriteWave(folder.PathOf("whole.w64"), small);
	std::string wave64 = CTempFolder::ReadFile(folder.PathOf("whole.w64"));
	wave64 =
	    wave64.substr(0, wave64.find("data")) + FromHex("64617461F3ACD3118CD100C04F8EDB8A1800000000000000");
	const auto wave64With = [&](const std::string& after)
	{
		std::string bytes = wave64 + after;
		SetLittle32(bytes, 16, static_cast<uint32_t>(bytes.size()));
		return bytes;
	};
	const std::string cafChunk = FromHex("6672656500000000000000080000000000000000");
	FromHex("6A756E6BF3ACD3118CD100C04F8EDB8A20000000000000000000000000000000");
	const struct
	{
		const char* m_What;
		std::string m_Bytes;
		// The frames read; or, when the file is refused, -1 and the bytes the refusal counts.
		int64_t m_Frames;
		size_t m_Follow;
		// What the refusal guesses.
		const char* m_Guess = "(a write that was never finished?)";
	} cases[] = {
	    {"a WAV with RIFF and data sizes of 0, samples after", waveWith(samples, 0), -1, 1200},
	    {"a WAV with a data size of 0 and the RIFF size of the file, samples after", waveWith(samples), -1,
	     1200},
	    {"a WAV with a data size of 0, a LIST chunk and samples after", waveWith(list + samples), -1, 1220},
	    {"a finished empty WAV ending with a LIST chunk", waveWith(list), 0, 0},
	    {"a finished empty WAV ending with a LIST chunk of an odd size, without its pad byte",
	     waveWith(oddList), 0, 0},
	    {"a finished empty WAV", waveWith(""), 0, 0},
	    // libsndfile writes this first and reads the samples after it as the audio.
	    {"a WAV with a RIFF size of 8 and a data size of 0, samples after", waveWith(samples, 8), 300, 0},
	    {"an RF64 file whose 64-bit data size is 0, samples after", rf64 + samples, -1, 1200,
	     "(its 64-bit sizes were never filled in)"},
	    {"an empty RF64 file", rf64, 0, 0},
	    {"an AU with a data size of 0, samples after", au + samples, -1, 1200},
	    {"an empty AU", au, 0, 0},
	    {"an AIFF with a frame count of 0 and an SSND chunk without samples, samples after", aiff + samples,
	     -1, 1200},
	    {"a CAF whose data chunk holds its edit count alone, samples after", cafWith(samples), -1, 1200},
	    {"a finished empty CAF ending with a free chunk", cafWith(cafChunk), 0, 0},
	    {"a finished empty CAF", cafWith(""), 0, 0},
	    {"a finished empty W64", wave64With(""), 0, 0},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.m_What);
		const std::string path = folder.WriteFile("in", c.m_Bytes);
		int64_t frames = 0;
		const SHostStatus status = ReadToTheEnd(path, frames);
		if (c.m_Frames >= 0)
		{
			ASSERT_TRUE(status.IsOk()) << status.m_Message;
			EXPECT_EQ(frames, c.m_Frames);
			EXPECT_EQ(frames, static_cast<int64_t>(ReadWave(path).GetFrames()));
			continue;
		}
		EXPECT_EQ(status.m_ExitCode, SHostStatus::kExitBadInput);
		EXPECT_EQ(status.m_Message, "\"" + path + "\" announces no audio, but " + std::to_string(c.m_Follow) +
		                                " bytes follow its header " + c.m_Guess);
	}
}

TEST(WaveFile, TheWriterCountsTheSamplesItWritesThatAreInfiniteOrNotANumber)
{
	CTempFolder folder;
	const float inf = std::numeric_limits<float>::infinity();
	const float left[] = {inf, 1.0f, FLT_MAX, std::nanf(""), -0.0f};
	const float right[] = {-inf, FLT_MIN, -FLT_MAX, std::numeric_limits<float>::denorm_min(), -std::nanf("")};
	CWaveWriter writer;
	ASSERT_TRUE(writer.Create(folder.PathOf("out.wav"), 44100).IsOk());
	ASSERT_TRUE(writer.WriteStereo(left, right, 5).IsOk());
	EXPECT_EQ(writer.GetNonFiniteSamples(), 4u);
	ASSERT_TRUE(writer.WriteStereo(left, right, 1).IsOk());
	EXPECT_EQ(writer.GetNonFiniteSamples(), 6u);
	ASSERT_TRUE(writer.Commit().IsOk());
	// Written as they are.
	const SWave wave = ReadWave(folder.PathOf("out.wav"));
	ASSERT_EQ(wave.GetFrames(), 6u);
	EXPECT_EQ(wave.At(0, 0), inf);
	EXPECT_TRUE(std::isnan(wave.At(3, 0)));
	// A new file counts from 0.
	ASSERT_TRUE(writer.Create(folder.PathOf("again.wav"), 44100).IsOk());
	EXPECT_EQ(writer.GetNonFiniteSamples(), 0u);
}

TEST(WaveFile, FilesSoxAndFfmpegWriteAreReadAsTheirSizesSayAndRefusedWhereHeaderBytesWouldBeAudio)
{
	// Made from 300 frames of 48 kHz stereo (two sines, sox synth) unless said otherwise; a pipe is
	// `... | cat > FILE`. The refusals follow the quoted path.
	const struct
	{
		const char* m_File;
		const char* m_What;
		// The frames read to the end; -1 when the file is refused.
		int64_t m_Frames;
		const char* m_Refusal;
		// The bytes of a sample of the data chunk the samples read must equal; 0 to leave them.
		int m_SampleBytes = 0;
		bool m_Float = false;
	} cases[] = {
	    {"sox-pipe-16bit.w64", "sox -t w64 - (16-bit): a data size of 23, the header again twice", -1,
	     " holds 0 frames by its header's sizes, but the sound library reads 352 from it, header bytes "
	     "taken as audio"},
	    {"sox-pipe-24bit.w64", "sox -t w64 - (24-bit)", -1,
	     " holds 0 frames by its header's sizes, but the sound library reads 334 from it, header bytes "
	     "taken as audio"},
	    {"ffmpeg.voc", "ffmpeg to a file, 1500 frames of 16-bit stereo: a type 9 block and a type 2 block",
	     -1,
	     " holds 1500 frames by its header's sizes, but the sound library reads 1501 from it, header bytes "
	     "taken as audio"},
	    {"sox-pipe.mat", "sox -t mat5 -: the header again after the first and at the end", -1,
	     " holds 300 frames by its header's sizes, but the sound library reads 432 from it, header bytes "
	     "taken as audio"},
	    {"sox-pipe.pvf", "sox -t pvf -: the header twice", -1,
	     " holds 300 frames by its header's sizes, but the sound library reads 304 from it, header bytes "
	     "taken as audio"},
	    {"sox-pipe.caf", "sox -b 16 -t caf -: a data chunk of its edit count, then the header again", -1,
	     " announces no audio, but 9392 bytes follow its header (a write that was never finished?)"},
	    {"ffmpeg-pipe.w64", "ffmpeg -f w64 pipe:1: the RIFF size all ones, the data size 0x7FFFFFFFFFFFFFFF",
	     300, "", 2, false},
	    {"ffmpeg-pipe.mp3", "ffmpeg -f mp3 pipe:1: no Xing or Info header, the library's estimate 2439", 2304,
	     ""},
	    {"ffmpeg-float32.w64", "ffmpeg -c:a pcm_f32le from 24 bits: the extensible format with float samples",
	     300, "", 4, true},
	    {"ffmpeg-float64.w64", "ffmpeg -c:a pcm_f64le from 24 bits", 300, "", 8, true},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(std::string(c.m_File) + ", " + c.m_What);
		const std::string path = InputFile(c.m_File);
		int64_t frames = 0;
		std::vector<float> samples;
		const SHostStatus status = ReadToTheEnd(path, frames, &samples);
		if (c.m_Frames < 0)
		{
			EXPECT_EQ(status.m_ExitCode, SHostStatus::kExitBadInput);
			EXPECT_EQ(status.m_Message, "\"" + path + "\"" + c.m_Refusal);
			continue;
		}
		EXPECT_TRUE(status.IsOk()) << status.m_Message;
		EXPECT_EQ(frames, c.m_Frames);
		if (c.m_SampleBytes != 0)
		{
			const std::vector<float> expected =
			    Wave64Samples(CTempFolder::ReadFile(path), c.m_SampleBytes, c.m_Float);
			EXPECT_EQ(expected.size(), 2 * static_cast<size_t>(c.m_Frames));
			EXPECT_EQ(samples, expected);
		}
	}
}

TEST(WaveFile, TheSoundLibrarysTextsFollowTheHostsOwnWordsWhichCallAFileDamagedOnlyWhenItIs)
{
	CTempFolder folder;
	// Noise, which neither FLAC nor Vorbis packs into a few bytes.
	SWave noise = HostTest::MakeSine(44100, 2, 1.0, 440.0, 0.0);
	std::mt19937 generator(11);
	std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
	for (float& sample : noise.m_Samples)
		sample = uniform(generator);
	const auto cutInHalf = [&](const std::string& name, int format)
	{
		noise.m_Format = format;
		HostTest::WriteWave(folder.PathOf("whole"), noise);
		const std::string bytes = CTempFolder::ReadFile(folder.PathOf("whole"));
		return folder.WriteFile(name, bytes.substr(0, bytes.size() / 2));
	};
	// What follows the quoted path; N stands for any count.
	const struct
	{
		const char* m_What;
		std::string m_Path;
		const char* m_Says;
	} cases[] = {
	    {"a FLAC file cut in half", cutInHalf("cut.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16),
	     ": it is damaged or cut short (libsndfile: Error : flac decoder lost sync.)"},
	    {"FLAC in Ogg (flac --ogg)", InputFile("flac.oga"),
	     ": its FLAC stream is one the sound library cannot read (libsndfile: Error : unknown error in flac "
	     "decoder.)"},
	    {"a CAF whose audio size is -1, the format's unknown size (ffmpeg -f caf pipe:1)",
	     InputFile("ffmpeg-pipe.caf"),
	     ": the sound library cannot follow its header (libsndfile: Supported file format but file is "
	     "malformed.)"},
	    {"ALAC in CAF (ffmpeg -c:a alac)", InputFile("ffmpeg-alac.caf"),
	     ": its encoding is one the sound library cannot read (libsndfile: Supported file format but "
	     "unsupported encoding.)"},
	    {"text", folder.WriteFile("notes.txt", "not audio\n"),
	     ": it is in no format the sound library reads (libsndfile: Format not recognised.)"},
	    {"an Ogg Vorbis file cut in half", cutInHalf("cut.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS),
	     " is damaged: it ends after N frames, but the granule position of its last page counts N"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.m_What);
		int64_t frames = 0;
		const SHostStatus status = ReadToTheEnd(c.m_Path, frames);
		EXPECT_EQ(status.m_ExitCode, SHostStatus::kExitBadInput);
		const std::string quoted = "\"" + c.m_Path + "\"";
		const bool cannotRead = status.m_Message.rfind("cannot read " + quoted, 0) == 0;
		const bool named = status.m_Message.rfind(quoted, 0) == 0;
		ASSERT_TRUE(cannotRead || named) << status.m_Message;
		std::string says = status.m_Message.substr((cannotRead ? 12 : 0) + quoted.size());
		for (size_t at = 0; (at = says.find_first_of("0123456789", at)) != std::string::npos; ++at)
			says.replace(at, says.find_first_not_of("0123456789", at) - at, "N");
		EXPECT_EQ(says, c.m_Says);
	}
}

TEST(WaveFile, AVocFileWhoseBlockSizeFallsShortOfItsSamplesIsReadToItsEndAsTheSoundLibraryReadsIt)
{
	// sox writes the size of a 16-bit type 9 block 8 bytes short: the walk lands among the samples,
	// on a byte that is no block type, or on a 0 that is no last terminator.
	CTempFolder folder;
	for (const char landing : {'\x11', '\0'})
	{
		SCOPED_TRACE(static_cast<int>(landing));
		std::string samples(1200, '\x22');
		samples[1200 - 8] = landing;
		std::string voc = std::string("Creative Voice File\x1A\x1A\x00\x0A\x01\x29\x11", 26) + "\x09";
		const uint32_t size = 12 + 1200 - 8;
		voc += std::string{static_cast<char>(size), static_cast<char>(size >> 8), '\0'};
		// 48000 Hz, 16 bits, 2 channels, signed PCM.
		voc += FromHex("80BB00001002040000000000") + samples + std::string(1, '\0');
		const std::string path = folder.WriteFile("short.voc", voc);
		int64_t frames = 0;
		const SHostStatus status = ReadToTheEnd(path, frames);
		ASSERT_TRUE(status.IsOk()) << status.m_Message;
		EXPECT_GT(frames, 290);
		EXPECT_EQ(frames, static_cast<int64_t>(ReadWave(path).GetFrames()));
	}
}
