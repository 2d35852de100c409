#include "Tools/Host/HostProcess.h"

#include "Support/TempFolder.h"

#include <sndfile.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <sstream>
#include <fcntl.h>
#include <grp.h>
#include <unistd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

extern char** environ;

namespace HostTest
{

SHostRun RunHost(const std::vector<std::string>& arguments, const std::string& folder,
                 const std::vector<std::string>& environment)
{
	SHostOptions options;
	options.m_Environment = environment;
	return RunHost(arguments, folder, options);
}

SHostRun RunHost(const std::vector<std::string>& arguments, const std::string& folder, const SHostOptions& options)
{
	const int child = StartHost(arguments, folder, options);
	if (child == 0)
	{
		SHostRun run;
		run.m_Errors = "cannot start the host";
		return run;
	}
	return WaitHost(child, folder);
}

int StartHost(const std::vector<std::string>& arguments, const std::string& folder,
              const std::vector<std::string>& environment)
{
	SHostOptions options;
	options.m_Environment = environment;
	return StartHost(arguments, folder, options);
}

int StartHost(const std::vector<std::string>& arguments, const std::string& folder, const SHostOptions& options)
{
	std::vector<std::string> words{BANDORA_HOST_PATH};
	words.insert(words.end(), arguments.begin(), arguments.end());
	std::vector<char*> argv;
	for (std::string& word : words)
		argv.push_back(word.data());
	argv.push_back(nullptr);

	std::vector<std::string> variables;
	for (char** entry = environ; *entry != nullptr; ++entry)
	{
		const std::string variable = *entry;
		if (variable.rfind("HOME=", 0) != 0 && variable.rfind("XDG_CONFIG_HOME=", 0) != 0 &&
		    variable.rfind("BANDORA_PLUGIN=", 0) != 0)
			variables.push_back(variable);
	}
	// The home folder is a subfolder whose name listings of the test folder leave out.
	const std::string home = folder + "/#home";
	mkdir(home.c_str(), 0700);
	if (options.m_User >= 0 && chown(home.c_str(), static_cast<uid_t>(options.m_User), static_cast<gid_t>(-1)) != 0)
		return 0;
	variables.push_back("HOME=" + home);
	variables.push_back("XDG_CONFIG_HOME=" + home + "/.config");
	variables.insert(variables.end(), options.m_Environment.begin(), options.m_Environment.end());
	std::vector<char*> envp;
	for (std::string& variable : variables)
		envp.push_back(variable.data());
	envp.push_back(nullptr);

	// The child's streams go to files beside the test's other files, also named with a leading '#'.
	const std::string outPath = folder + "/#stdout";
	const std::string errPath = folder + "/#stderr";
	const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
	const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
	if (out < 0 || err < 0)
		return 0;
	const pid_t child = fork();
	if (child == 0)
	{
		// Only what is safe after fork from here on. The child starts with the usual signal actions and
		// mask, whatever the test runner set.
		sigset_t signals;
		sigemptyset(&signals);
		sigprocmask(SIG_SETMASK, &signals, nullptr);
		for (int signal = 1; signal < NSIG; ++signal)
			::signal(signal, SIG_DFL);
		// Signals whose default action dumps a core leave no file in the test's folder.
		const struct rlimit noCore = {0, 0};
		setrlimit(RLIMIT_CORE, &noCore);
		if (dup2(options.m_Output >= 0 ? options.m_Output : out, 1) < 0 || dup2(err, 2) < 0 ||
		    chdir(folder.c_str()) != 0)
			_exit(126);
		if (options.m_User >= 0 && (setgroups(0, nullptr) != 0 || setgid(static_cast<gid_t>(options.m_User)) != 0 ||
		                            setuid(static_cast<uid_t>(options.m_User)) != 0))
			_exit(126);
		execve(argv[0], argv.data(), envp.data());
		_exit(127);
	}
	close(out);
	close(err);
	return child > 0 ? static_cast<int>(child) : 0;
}

SHostRun WaitHost(int child, const std::string& folder)
{
	const std::string outPath = folder + "/#stdout";
	const std::string errPath = folder + "/#stderr";
	SHostRun run;
	int status = 0;
	while (waitpid(child, &status, 0) < 0 && errno == EINTR)
	{
	}
	run.m_ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
	run.m_Output = PellixTest::CTempFolder::ReadFile(outPath);
	run.m_Errors = PellixTest::CTempFolder::ReadFile(errPath);
	std::remove(outPath.c_str());
	std::remove(errPath.c_str());
	return run;
}

std::vector<std::string> Lines(const std::string& text)
{
	std::vector<std::string> lines;
	std::istringstream in(text);
	std::string line;
	while (std::getline(in, line))
		lines.push_back(line);
	return lines;
}

void WriteWave(const std::string& path, const SWave& wave)
{
	SF_INFO info{};
	info.samplerate = wave.m_SampleRate;
	info.channels = wave.m_Channels;
	info.format = wave.m_Format != 0 ? wave.m_Format : SF_FORMAT_WAV | SF_FORMAT_PCM_16;
	SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
	if (file == nullptr)
		return;
	sf_writef_float(file, wave.m_Samples.data(), static_cast<sf_count_t>(wave.GetFrames()));
	sf_close(file);
}

SWave ReadWave(const std::string& path)
{
	SWave wave;
	SF_INFO info{};
	SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
	if (file == nullptr)
		return wave;
	wave.m_SampleRate = info.samplerate;
	wave.m_Channels = info.channels;
	wave.m_Format = info.format;
	wave.m_Samples.resize(static_cast<size_t>(info.frames) * info.channels);
	const sf_count_t read = sf_readf_float(file, wave.m_Samples.data(), info.frames);
	wave.m_Samples.resize(static_cast<size_t>(read) * info.channels);
	sf_close(file);
	return wave;
}

SWave MakeSine(int sampleRate, int channels, double seconds, double frequency, double amplitude)
{
	SWave wave;
	wave.m_SampleRate = sampleRate;
	wave.m_Channels = channels;
	const size_t frames = static_cast<size_t>(seconds * sampleRate);
	for (size_t n = 0; n < frames; ++n)
	{
		const double value = amplitude * std::sin(2.0 * M_PI * frequency * static_cast<double>(n) / sampleRate);
		for (int c = 0; c < channels; ++c)
			wave.m_Samples.push_back(static_cast<float>(value));
	}
	return wave;
}

} // namespace HostTest
