#include "Tools/Host/HostProcess.h"

#include "Support/TempFolder.h"

#include <png.h>
#include <sndfile.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <fcntl.h>
#include <grp.h>
#include <unistd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

// The process's own environment, which StartHost reads to build the child's.
extern char** environ;

namespace HostTest
{

// Shorthand that takes only extra environment entries and leaves the other options at their
// defaults.
SHostRun RunHost(const std::vector<std::string>& arguments, const std::string& folder,
                 const std::vector<std::string>& environment)
{
	SHostOptions options;
	options.m_Environment = environment;
	return RunHost(arguments, folder, options);
}

SHostRun RunHost(const std::vector<std::string>& arguments, const std::string& folder, const SHostOptions& options)
{
	// StartHost returns 0 whenever it could not start a child, so there is nothing to wait for and
	// the run carries only this message.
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
	// The program run is the build's host unless the options name another, such as the copy that
	// CHostCopy makes.
	std::vector<std::string> words{options.m_Host.empty() ? std::string(BANDORA_HOST_PATH) : options.m_Host};
	words.insert(words.end(), arguments.begin(), arguments.end());
	std::vector<char*> argv;
	for (std::string& word : words)
		argv.push_back(word.data());
	argv.push_back(nullptr);

	// The first of two entries of one name is the one a program reads: the options' own replace the test's.
	const auto replaced = [&options](const std::string& variable)
	{
		// The name keeps its '=', so "HOME=" cannot match an entry "HOMEDIR=..."; an entry without
		// '=' makes find return npos, npos + 1 wraps to 0, and the empty name then matches any
		// option entry.
		const std::string name = variable.substr(0, variable.find('=') + 1);
		for (const std::string& entry : options.m_Environment)
			if (entry.compare(0, name.size(), name) == 0)
				return true;
		return false;
	};
	std::vector<std::string> variables;
	for (char** entry = environ; *entry != nullptr; ++entry)
	{
		const std::string variable = *entry;
		// HOME and XDG_CONFIG_HOME are always replaced by folders inside the test folder;
		// BANDORA_PLUGIN is dropped, so the child sees one only when the options give it.
		if (variable.rfind("HOME=", 0) != 0 && variable.rfind("XDG_CONFIG_HOME=", 0) != 0 &&
		    variable.rfind("BANDORA_PLUGIN=", 0) != 0 && !replaced(variable))
			variables.push_back(variable);
	}
	// The home folder is a subfolder whose name listings of the test folder leave out.
	const std::string home = folder + "/#home";
	// The mkdir result is not checked, so a second run in the same folder reuses the home that is
	// already there.
	mkdir(home.c_str(), 0700);
	// Under another user the home is handed to that user with the group left unchanged (-1), so
	// the child can write there; if that fails, nothing is started.
	if (options.m_User >= 0 && chown(home.c_str(), static_cast<uid_t>(options.m_User), static_cast<gid_t>(-1)) != 0)
		return 0;
	variables.push_back("HOME=" + home);
	variables.push_back("XDG_CONFIG_HOME=" + home + "/.config");
	// The options' entries go last; HOME and XDG_CONFIG_HOME are placed before them, so those two
	// stay the host's even when the options name them too.
	variables.insert(variables.end(), options.m_Environment.begin(), options.m_Environment.end());
	std::vector<char*> envp;
	for (std::string& variable : variables)
		envp.push_back(variable.data());
	envp.push_back(nullptr);

	// The child's streams go to files beside the test's other files, also named with a leading '#'.
	const std::string outPath = folder + "/#stdout";
	const std::string errPath = folder + "/#stderr";
	// O_TRUNC empties what a previous run wrote. O_CLOEXEC keeps these descriptors from reaching
	// the program, while the dup2 copies on 1 and 2 do not carry the flag and stay open across
	// execve.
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
		// Each signal goes back to its default action; SIGKILL and SIGSTOP cannot be changed, and
		// the calls for them just fail.
		for (int signal = 1; signal < NSIG; ++signal)
			::signal(signal, SIG_DFL);
		// Signals whose default action dumps a core leave no file in the test's folder.
		const struct rlimit noCore = {0, 0};
		setrlimit(RLIMIT_CORE, &noCore);
		// Standard output goes to the caller's descriptor when the options give one, otherwise to
		// "#stdout"; errors always go to "#stderr". After chdir, relative paths in the arguments
		// resolve in the folder.
		if (dup2(options.m_Output >= 0 ? options.m_Output : out, 1) < 0 || dup2(err, 2) < 0 ||
		    chdir(folder.c_str()) != 0)
			_exit(126);
		// Supplementary groups are cleared and the group is set before the user, because after
		// setuid the process may no longer change either; the same number serves as user id and
		// group id.
		if (options.m_User >= 0 && (setgroups(0, nullptr) != 0 || setgid(static_cast<gid_t>(options.m_User)) != 0 ||
		                            setuid(static_cast<uid_t>(options.m_User)) != 0))
			_exit(126);
		execve(argv[0], argv.data(), envp.data());
		_exit(127);
	}
	// The parent closes its copies of the stream files; the child holds its own.
	close(out);
	close(err);
	// A failed fork gives -1, which is returned as the 0 that callers read as "not started".
	return child > 0 ? static_cast<int>(child) : 0;
}

namespace
{

// The part before the last '/'; a path without one comes back whole, because npos is then passed
// as the length.
std::string FolderOf(const std::string& path)
{
	return path.substr(0, path.rfind('/'));
}

std::string NameOf(const std::string& path)
{
	// The part after the last '/'; without one, npos + 1 wraps to 0 and the whole path is
	// returned.
	return path.substr(path.rfind('/') + 1);
}

// Linked when every user may read the file (and run it, for a program); otherwise copied with a mode
// that lets them.
bool Place(const std::string& from, const std::string& to, bool program)
{
	struct stat info;
	if (stat(from.c_str(), &info) != 0)
		return false;
	// Octal 05 is read and execute for other users and 04 is read alone; a hard link shares the
	// file's mode, so linking is used only when other users already have these bits.
	const mode_t everyone = program ? 05 : 04;
	if ((info.st_mode & everyone) == everyone && link(from.c_str(), to.c_str()) == 0)
		return true;
	// When linking fails, for example across file systems or onto an existing target, the file is
	// copied over any existing one and given a mode every user can read.
	std::error_code error;
	std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
	return !error && chmod(to.c_str(), program ? 0755 : 0644) == 0;
}

// Makes the target folder open to all users, then places each entry and recurses into subfolders;
// the first failure stops it, and an existing target folder counts as a failure because mkdir
// fails.
bool PlaceFolder(const std::string& from, const std::string& to)
{
	if (mkdir(to.c_str(), 0755) != 0 || chmod(to.c_str(), 0755) != 0)
		return false;
	std::error_code error;
	for (const auto& entry : std::filesystem::directory_iterator(from, error))
	{
		const std::string target = to + "/" + entry.path().filename().string();
		const bool placed = entry.is_directory() ? PlaceFolder(entry.path().string(), target)
		                                         : Place(entry.path().string(), target, false);
		if (!placed)
			return false;
	}
	// An error opening `from` leaves the loop empty, and it is reported here.
	return !error;
}

} // namespace

// Each step that fails sets m_Problem, and a later failure replaces an earlier message, so an
// empty m_Problem means the whole copy is in place.
CHostCopy::CHostCopy()
{
	const std::string folder = m_Folder.GetPath();
	// The temp folder is made readable and enterable for every user, which the other user needs in
	// order to reach the copy.
	if (chmod(folder.c_str(), 0755) != 0)
		m_Problem = "cannot open " + folder + " to every user";
	const std::string plugin = BANDORA_PLUGIN_PATH;
	const std::string pluginName = NameOf(plugin);
	// The data folder is named after the plug-in's file without its extension, so "X.so" gives "X
	// data", looked for beside the plug-in.
	const std::string dataName = pluginName.substr(0, pluginName.rfind('.')) + " data";
	const std::string library = BANDORA_STANDIN_PATH;
	for (const char* part : {"/Tools", "/Plugin", "/StandIn"})
	{
		if (mkdir((folder + part).c_str(), 0755) != 0 || chmod((folder + part).c_str(), 0755) != 0)
			m_Problem = "cannot make the folders of the host's copy";
	}
	// Copying is tried only when the folders exist, and it stops at the first part that cannot be
	// placed.
	if (m_Problem.empty() &&
	    !(Place(BANDORA_HOST_PATH, folder + "/Tools/" + NameOf(BANDORA_HOST_PATH), true) &&
	      Place(plugin, folder + "/Plugin/" + pluginName, true) &&
	      PlaceFolder(FolderOf(plugin) + "/" + dataName, folder + "/Plugin/" + dataName) &&
	      Place(library, folder + "/StandIn/" + NameOf(library), true)))
		m_Problem = "cannot copy the host, the plug-in and its data folder into " + folder;

	// The library is found beside the copy before the build's folder that the programs name.
	const char* libraries = std::getenv("LD_LIBRARY_PATH");
	// The copy's StandIn folder comes first in LD_LIBRARY_PATH, and an existing non-empty value is
	// kept after a ':'.
	m_Environment.push_back("LD_LIBRARY_PATH=" + folder + "/StandIn" +
	                        (libraries != nullptr && *libraries != '\0' ? std::string(":") + libraries : ""));
	// A suppressions file the other user cannot read makes the sanitizer give up.
	for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
	{
		const char* value = std::getenv(name);
		if (value == nullptr || std::strstr(value, "suppressions=") == nullptr)
			continue;
		std::string options;
		std::istringstream entries(value);
		std::string entry;
		// The options are split at ':' and joined again in order, with each "suppressions=" entry
		// pointed at a copy in the folder: "a=1:suppressions=/s.supp" in LSAN_OPTIONS becomes
		// "a=1:suppressions=<folder>/LSAN_OPTIONS.supp".
		while (std::getline(entries, entry, ':'))
		{
			const std::string key = "suppressions=";
			if (entry.rfind(key, 0) == 0)
			{
				const std::string copy = folder + "/" + name + ".supp";
				if (!Place(entry.substr(key.size()), copy, false))
					m_Problem = "cannot copy the file of " + entry;
				entry = key + copy;
			}
			options += (options.empty() ? "" : ":") + entry;
		}
		m_Environment.push_back(std::string(name) + "=" + options);
	}
}

// Options that run the copy under `user`: the copy's host, plus the environment carrying the
// library path and the sanitizer settings.
SHostOptions CHostCopy::AsUser(int user) const
{
	SHostOptions options;
	options.m_User = user;
	options.m_Host = m_Folder.PathOf("Tools/" + NameOf(BANDORA_HOST_PATH));
	options.m_Environment = m_Environment;
	return options;
}

// Forks a child that takes the user's ids and uses access to check that it can run the host and
// enter the folder. The child's exit code picks the message, and an empty string means every check
// passed.
std::string CheckRunAsUser(int user, const std::string& host, const std::string& folder)
{
	const std::string who = "user " + std::to_string(user);
	const pid_t child = fork();
	if (child < 0)
		return "cannot start a process to check " + who;
	if (child == 0)
	{
		if (setgroups(0, nullptr) != 0 || setgid(static_cast<gid_t>(user)) != 0 ||
		    setuid(static_cast<uid_t>(user)) != 0)
			_exit(3);
		if (access(host.c_str(), X_OK) != 0)
			_exit(4);
		_exit(access(folder.c_str(), X_OK) != 0 ? 5 : 0);
	}
	int status = 0;
	// waitpid is called again whenever a signal interrupts it.
	while (waitpid(child, &status, 0) < 0 && errno == EINTR)
	{
	}
	switch (WIFEXITED(status) ? WEXITSTATUS(status) : -1)
	{
	case 0:
		return "";
	case 3:
		return "this process cannot drop its privileges to " + who;
	case 4:
		return who + " cannot run \"" + host + "\"";
	case 5:
		return who + " cannot enter \"" + folder + "\"";
	default:
		return "the check of " + who + " did not end normally";
	}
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
	// A child killed by a signal gets 128 plus the signal's number, as shells report it, so
	// SIGKILL (9) gives 137.
	run.m_ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
	run.m_Output = PellixTest::CTempFolder::ReadFile(outPath);
	run.m_Errors = PellixTest::CTempFolder::ReadFile(errPath);
	// The stream files are removed once they are read, so the folder's listing after a run holds
	// only what the host itself wrote.
	std::remove(outPath.c_str());
	std::remove(errPath.c_str());
	return run;
}

// Splits at '\n': a final newline adds no empty line, and "a\n\nb" gives three lines with an empty
// one in the middle.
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
	// A format of 0 means 16-bit PCM WAV; a file that cannot be opened is silently not written.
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
	// The buffer is sized for the frames the header states, then cut to the frames actually read;
	// a file that cannot be opened gives an empty wave.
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
	// The frame count is seconds times rate, truncated, so 0.5 s at 48000 Hz gives 24000 frames.
	// Each frame holds the same value in every channel, interleaved.
	const size_t frames = static_cast<size_t>(seconds * sampleRate);
	for (size_t n = 0; n < frames; ++n)
	{
		const double value = amplitude * std::sin(2.0 * M_PI * frequency * static_cast<double>(n) / sampleRate);
		for (int c = 0; c < channels; ++c)
			wave.m_Samples.push_back(static_cast<float>(value));
	}
	return wave;
}

SPngImage ReadPng(const std::string& path)
{
	SPngImage image;
	png_image reader{};
	reader.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_file(&reader, path.c_str()))
		return image;
	// Asking for RGBA makes libpng convert any PNG to 4 bytes per pixel. PNG_IMAGE_SIZE is taken
	// after this so the buffer fits that format, and a row stride of 0 means packed rows; on
	// failure the image keeps its defaults.
	reader.format = PNG_FORMAT_RGBA;
	std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(reader));
	if (!png_image_finish_read(&reader, nullptr, pixels.data(), 0, nullptr))
		return image;
	image.m_Width = static_cast<int>(reader.width);
	image.m_Height = static_cast<int>(reader.height);
	image.m_Pixels = std::move(pixels);
	return image;
}

} // namespace HostTest
