#include "Tools/Host/CPendingFile.h"

#include "Tools/Host/HostText.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tools
{
namespace Host
{

namespace
{

constexpr int kMaxLinkHops = 40;
// Every signal whose default action ends the process and that a user, a shell or the system sends
// to end it (SIGPIPE also for a reader that went away; SIGXFSZ for a file over the size limit).
const int kCleanupSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGPIPE,
                               SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGXFSZ};

// The temporary paths a signal handler removes. The handler may run on any thread (the plug-in has
// its own), so a slot is marked with an atomic after its path is complete, and a slot is used once
// only: the handler never reads a path that is being written.
struct SCleanupSlot
{
	std::atomic<bool> m_InUse;
	char m_Path[PATH_MAX];
};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler reads the flags");

SCleanupSlot g_CleanupSlots[CPendingFile::kMaxPending];
std::atomic<int> g_NextSlot{0};
// Set by the handler before it reads the slots. A file whose slot the handler may have read too early
// (the main thread marks its slot, then reads this flag; the handler sets the flag, then reads the
// slots) is removed by its creator.
std::atomic<bool> g_Terminating{false};

extern "C" void RemovePendingFiles(int signal, siginfo_t* info, void*)
{
	// Only async-signal-safe calls from here on.
	// A write of this process into a pipe whose reader went away: the write fails with EPIPE, which
	// the writer reports like any other write error.
	if (signal == SIGPIPE && info != nullptr && info->si_code == SI_USER && info->si_pid == getpid())
		return;
	g_Terminating.store(true);
	for (SCleanupSlot& slot : g_CleanupSlots)
	{
		if (slot.m_InUse.load())
			unlink(slot.m_Path);
	}
	struct sigaction action;
	std::memset(&action, 0, sizeof action);
	action.sa_handler = SIG_DFL;
	sigemptyset(&action.sa_mask);
	sigaction(signal, &action, nullptr);
	// Delivered with its default action once this handler returns and the signal is unblocked.
	raise(signal);
}

std::string SystemError(int error)
{
	return std::strerror(error);
}

std::string FolderOf(const std::string& path)
{
	const size_t slash = path.rfind('/');
	return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path)
{
	const size_t slash = path.rfind('/');
	return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The links followed and the folder made absolute where it exists.
std::string CanonicalPath(const std::string& path)
{
	std::string target;
	if (!ResolveLinks(path, target))
		target = path;
	const std::string folder = FolderOf(target);
	char* resolved = realpath(folder.empty() ? "." : folder.c_str(), nullptr);
	if (resolved == nullptr)
		return target;
	std::string canonical = resolved;
	std::free(resolved);
	if (canonical.empty() || canonical.back() != '/')
		canonical += '/';
	return canonical + NameOf(target);
}

} // namespace

bool ResolveLinks(const std::string& path, std::string& target)
{
	target = path;
	for (int hop = 0; hop <= kMaxLinkHops; ++hop)
	{
		struct stat info;
		if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
			return true;
		char buffer[PATH_MAX];
		const ssize_t length = readlink(target.c_str(), buffer, sizeof buffer);
		if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer)
			return false;
		std::string link(buffer, static_cast<size_t>(length));
		// A relative link is read from the folder that holds it.
		if (link[0] != '/')
			link = FolderOf(target) + link;
		target = link;
	}
	return false;
}

bool NameSameFile(const std::string& first, const std::string& second)
{
	struct stat a;
	struct stat b;
	const bool firstExists = stat(first.c_str(), &a) == 0;
	const bool secondExists = stat(second.c_str(), &b) == 0;
	if (firstExists && secondExists)
		return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
	if (firstExists != secondExists)
		return false;
	return CanonicalPath(first) == CanonicalPath(second);
}

void CPendingFile::InstallSignalCleanup()
{
	struct sigaction action;
	std::memset(&action, 0, sizeof action);
	action.sa_sigaction = &RemovePendingFiles;
	action.sa_flags = SA_SIGINFO;
	sigemptyset(&action.sa_mask);
	// One cleanup at a time.
	for (int signal : kCleanupSignals)
		sigaddset(&action.sa_mask, signal);
	for (int signal : kCleanupSignals)
	{
		struct sigaction previous;
		// A signal the parent made us ignore stays ignored.
		if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
			continue;
		sigaction(signal, &action, nullptr);
	}
}

CPendingFile::~CPendingFile()
{
	Discard();
}

SHostStatus CPendingFile::Create(const std::string& path)
{
	Discard();
	const std::string cannot = "cannot write " + Quote(path) + ": ";
	if (path.empty() || path.back() == '/')
		return SHostStatus::BadInput(cannot + "not a file name");
	std::string target;
	if (!ResolveLinks(path, target))
		return SHostStatus::BadInput(cannot + "its symbolic links cannot be followed");
	struct stat info;
	const bool exists = stat(target.c_str(), &info) == 0;
	if (exists && S_ISDIR(info.st_mode))
		return SHostStatus::BadInput(cannot + "not a file name");
	if (exists && !S_ISREG(info.st_mode))
		return SHostStatus::BadInput(cannot + "it is not a regular file (a device, FIFO or socket)");
	// Checked by its mode too: the superuser may write anything, but a protected file was protected
	// on purpose.
	if (exists && ((info.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0))
		return SHostStatus::BadInput(cannot + "it is write-protected");

	const std::string folder = FolderOf(target);
	const std::string name = NameOf(target);
	const std::string folderShown = Quote(folder.empty() ? "." : folder);
	// Checked now rather than found at the final rename, after everything was rendered.
	long maxName = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
	if (maxName <= 0)
		maxName = NAME_MAX;
	if (name.size() > static_cast<size_t>(maxName))
		return SHostStatus::BadInput(cannot + "its name is longer than " + std::to_string(maxName) + " bytes");
	struct stat folderInfo;
	// In a folder with the sticky bit (such as /tmp) only a file's owner, the folder's owner or the
	// superuser may replace the file, whatever the file's own permissions say.
	if (exists && stat(folder.empty() ? "." : folder.c_str(), &folderInfo) == 0 &&
	    (folderInfo.st_mode & S_ISVTX) != 0 && geteuid() != 0 && info.st_uid != geteuid() &&
	    folderInfo.st_uid != geteuid())
		return SHostStatus::BadInput(cannot + "it belongs to another user, and its folder " + folderShown +
		                             " lets only the owner replace it");
	// A fresh name beside the target, so that the final rename stays within one file system. The
	// visible part is shortened so that the name fits wherever the target's name fits.
	static unsigned s_Counter = 0;
	for (int attempt = 0; attempt < 100; ++attempt)
	{
		const std::string suffix = ".partial-" + std::to_string(getpid()) + "-" + std::to_string(s_Counter++);
		size_t visible = name.size();
		if (1 + visible + suffix.size() > NAME_MAX)
		{
			visible = NAME_MAX > 1 + suffix.size() ? NAME_MAX - 1 - suffix.size() : 0;
			while (visible > 0 && (static_cast<unsigned char>(name[visible]) & 0xC0) == 0x80)
				--visible;
		}
		const std::string candidate = folder + "." + name.substr(0, visible) + suffix;
		if (candidate.size() >= PATH_MAX)
			return SHostStatus::BadInput(cannot + SystemError(ENAMETOOLONG));

		// The slot is filled before the file exists, so that a signal arriving on any thread in between
		// finds it. The name holds this process's id: no other process's file can have it.
		const int slot = g_NextSlot.fetch_add(1);
		if (slot >= kMaxPending)
			return SHostStatus::Failure(cannot + "too many files at once");
		std::memcpy(g_CleanupSlots[slot].m_Path, candidate.c_str(), candidate.size() + 1);
		g_CleanupSlots[slot].m_InUse.store(true);
		const int descriptor =
		    open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
		if (descriptor >= 0 && g_Terminating.load())
		{
			// A signal is ending the process on another thread.
			close(descriptor);
			unlink(candidate.c_str());
			return SHostStatus::Failure(cannot + "interrupted");
		}
		if (descriptor < 0)
		{
			const int error = errno;
			g_CleanupSlots[slot].m_InUse.store(false);
			if (error == EEXIST)
				continue;
			// A full disk or a lack of resources is the system's failure, a bad place the user's.
			if (error == ENOSPC || error == EDQUOT || error == EIO || error == EMFILE || error == ENFILE ||
			    error == ENOMEM)
				return SHostStatus::Failure(cannot + SystemError(error));
			// The file itself may be writable: what refuses is its folder, where the new file is made.
			if (error == EACCES || error == EPERM || error == EROFS)
				return SHostStatus::BadInput(cannot + "no file can be made in its folder " + folderShown + " (" +
				                             SystemError(error) + ")");
			return SHostStatus::BadInput(cannot + SystemError(error));
		}
		m_Path = path;
		m_Target = target;
		m_TemporaryPath = candidate;
		m_Descriptor = descriptor;
		m_Slot = slot;
		if (exists)
		{
			// Best effort for the owner (only the superuser may give a file away); the mode is kept.
			if (fchown(descriptor, info.st_uid, info.st_gid) != 0)
			{
			}
			// The permissions are kept, but never a set-user-ID or set-group-ID bit: the new content is
			// not the program someone once marked so.
			if (fchmod(descriptor, info.st_mode & 07777 & ~(S_ISUID | S_ISGID)) != 0)
				return SHostStatus::Failure(cannot + SystemError(errno));
		}
		return SHostStatus::Ok();
	}
	return SHostStatus::BadInput(cannot + "no free temporary name beside it");
}

SHostStatus CPendingFile::Write(const std::string& bytes)
{
	size_t done = 0;
	while (done < bytes.size())
	{
		const ssize_t written = write(m_Descriptor, bytes.data() + done, bytes.size() - done);
		if (written < 0 && errno == EINTR)
			continue;
		if (written <= 0)
			return SHostStatus::Failure("cannot write " + Quote(m_Path) + ": " + SystemError(errno));
		done += static_cast<size_t>(written);
	}
	return SHostStatus::Ok();
}

SHostStatus CPendingFile::Commit()
{
	if (m_Descriptor < 0)
		return SHostStatus::Failure("nothing to write to " + Quote(m_Path));
	const int closed = close(m_Descriptor);
	m_Descriptor = -1;
	if (closed != 0)
	{
		const int error = errno;
		Discard();
		return SHostStatus::Failure("cannot write " + Quote(m_Path) + ": " + SystemError(error));
	}
	const SHostStatus target = CheckTarget();
	if (!target.IsOk())
	{
		Discard();
		return target;
	}
	if (rename(m_TemporaryPath.c_str(), m_Target.c_str()) != 0)
	{
		const int error = errno;
		Discard();
		return SHostStatus::Failure("cannot write " + Quote(m_Path) + ": " + SystemError(error));
	}
	m_TemporaryPath.clear();
	if (m_Slot >= 0)
		g_CleanupSlots[m_Slot].m_InUse.store(false);
	m_Slot = -1;
	return SHostStatus::Ok();
}

SHostStatus CPendingFile::CheckTarget() const
{
	// Something else may have been put at the path while the file was written: a device, FIFO,
	// socket or folder is refused as at the start.
	struct stat info;
	if (!m_Target.empty() && lstat(m_Target.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode))
		return SHostStatus::BadInput("cannot write " + Quote(m_Path) +
		                             ": it is no longer a regular file (a device, FIFO, socket or folder was put there)");
	return SHostStatus::Ok();
}

void CPendingFile::Discard()
{
	if (m_Descriptor >= 0)
		close(m_Descriptor);
	m_Descriptor = -1;
	if (!m_TemporaryPath.empty())
		unlink(m_TemporaryPath.c_str());
	m_TemporaryPath.clear();
	if (m_Slot >= 0)
		g_CleanupSlots[m_Slot].m_InUse.store(false);
	m_Slot = -1;
}

} // namespace Host
} // namespace Tools
