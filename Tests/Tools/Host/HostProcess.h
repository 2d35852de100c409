// Runs the built bandora-host as a child process the way a user does, and reads and writes the small
// audio files its tests use.
#pragma once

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
	// NAME=VALUE entries added to the environment.
	std::vector<std::string> m_Environment;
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
