// Runs the built bandora-host as a child process the way a user does, and reads and writes the small
// audio files its tests use.
#pragma once

#include "Support/TempFolder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace HostTest
{

struct SHostRun
{
	int m_ExitCode = -1;
	std::string m_Output;
	std::string m_Errors;
};

// How the child runs beyond its arguments and folder.
struct SHostOptions
{
	// NAME=VALUE entries added to the environment, in place of the test's own of the same name.
	std::vector<std::string> m_Environment;
	// The host to run; the built one when empty.
	std::string m_Host;
	// The user id the host runs as (the test must be the superuser to give it); -1 keeps the test's.
	int m_User = -1;
	// A descriptor the host gets as its standard output instead of the file "#stdout" (which then
	// reads empty).
	int m_Output = -1;
};

// Runs bandora-host with `arguments` in `folder`, with "#home" inside it as its home folder so that the
// plug-in's user files never reach the real one. `environment` adds NAME=VALUE entries.
SHostRun RunHost(const std::vector<std::string>& arguments, const std::string& folder,
                 const std::vector<std::string>& environment = {});
SHostRun RunHost(const std::vector<std::string>& arguments, const std::string& folder,
                 const SHostOptions& options);

// The same in two steps, for a test that acts while the host runs: StartHost gives the child's
// process id (0 when it could not start), WaitHost waits for its end. A child ended by a signal has
// the exit code 128 + the signal's number.
int StartHost(const std::vector<std::string>& arguments, const std::string& folder,
              const std::vector<std::string>& environment = {});
int StartHost(const std::vector<std::string>& arguments, const std::string& folder, const SHostOptions& options);
SHostRun WaitHost(int child, const std::string& folder);

// The built host, its plug-in with the plug-in's data folder, and the stand-in library they load, laid
// out as the build lays them out in a new temporary folder that every user may enter: for runs as
// another user, whom the checkout's own folders may shut out (a clone inside a folder of mode 0700, or
// in the superuser's home). Files are linked where their own modes let every user read them, copied
// otherwise. The folder goes with the object.
class CHostCopy
{
public:
	CHostCopy();

	// Why the copy could not be made; empty when it was.
	const std::string& GetProblem() const { return m_Problem; }
	// Runs the copy as the user: its host, the library found beside it, and the sanitizers' files
	// (suppressions) the test's environment names, copied too.
	SHostOptions AsUser(int user) const;

private:
	PellixTest::CTempFolder m_Folder;
	std::string m_Problem;
	std::vector<std::string> m_Environment;
};

// Why the host cannot be run as the user in the folder; empty when it can. Tried in a child process
// that drops to the user as StartHost does: that may be impossible (no superuser, a container that
// forbids it), and the user must then reach the host and enter the folder.
std::string CheckRunAsUser(int user, const std::string& host, const std::string& folder);

// A PNG file's pixels as libpng itself decodes them: RGBA, top row first; none when the file is no PNG.
struct SPngImage
{
	int m_Width = 0;
	int m_Height = 0;
	std::vector<uint8_t> m_Pixels;

	// 0xRRGGBBAA.
	uint32_t At(int x, int y) const
	{
		const size_t i = (static_cast<size_t>(y) * m_Width + x) * 4;
		return (uint32_t{m_Pixels[i]} << 24) | (uint32_t{m_Pixels[i + 1]} << 16) | (uint32_t{m_Pixels[i + 2]} << 8) |
		       m_Pixels[i + 3];
	}
	// 0xRRGGBB.
	uint32_t Rgb(int x, int y) const { return At(x, y) >> 8; }
};

SPngImage ReadPng(const std::string& path);

struct SWave
{
	int m_SampleRate = 0;
	int m_Channels = 0;
	// The sound library's format code (container and sample type).
	int m_Format = 0;
	// Interleaved samples.
	std::vector<float> m_Samples;

	size_t GetFrames() const { return m_Channels > 0 ? m_Samples.size() / m_Channels : 0; }
	float At(size_t frame, int channel) const { return m_Samples[frame * m_Channels + channel]; }
};

// The lines of a text, without their line ends.
std::vector<std::string> Lines(const std::string& text);

// `format` is the sound library's format code; 16-bit PCM WAV when 0.
void WriteWave(const std::string& path, const SWave& wave);
// A wave with no channels when the file cannot be read.
SWave ReadWave(const std::string& path);

// A sine of `frequency` Hz on every channel.
SWave MakeSine(int sampleRate, int channels, double seconds, double frequency, double amplitude);

} // namespace HostTest
