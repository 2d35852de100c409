#include "Pellix/System/CPendingFile.h"

#include "Pellix/Core/CCharString.h"
#include "Pellix/System/CFilePath.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace Pellix
{
namespace System
{

namespace
{

constexpr int kMaxLinkHops = 40;
constexpr int kMaxNameAttempts = 100;

// Every signal whose default action ends the process and that a user, a shell or the system sends
// to end it (SIGPIPE also for a reader that went away; SIGXFSZ for a file over the size limit).
const int kCleanupSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGPIPE,
                               SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGXFSZ};

// The temporary paths a signal handler removes. The handler may run on any thread, so each slot
// says through an atomic state whether its path is complete, and the handler reads only the paths of
// armed slots.
enum ESlotState : int
{
	kSlotFree,
	// Taken by a pending file; its path is being written or is not a file yet.
	kSlotClaimed,
	// Its path is complete and may name a file.
	kSlotArmed
};

struct SCleanupSlot
{
	std::atomic<int> m_State;
	char m_Path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the states");
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler sets the flag");

SCleanupSlot g_CleanupSlots[CPendingFile::kMaxPending];
// Set by the handler before it reads the slots. A path is written only after this flag was seen
// clear, with the slot claimed (sequentially consistent order): so a handler that read an armed slot
// has always set the flag before anyone could take that slot again and write a new path into it.
std::atomic<bool> g_Terminating{false};
std::atomic<unsigned> g_NameCounter{0};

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
		if (slot.m_State.load() == kSlotArmed)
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

int ClaimSlot()
{
	for (int slot = 0; slot < CPendingFile::kMaxPending; ++slot)
	{
		int expected = kSlotFree;
		if (g_CleanupSlots[slot].m_State.compare_exchange_strong(expected, kSlotClaimed))
			return slot;
	}
	return -1;
}

// False, with nothing written, once a signal is ending the process.
bool ArmSlot(int slot, const std::string& path)
{
	if (g_Terminating.load())
		return false;
	std::memcpy(g_CleanupSlots[slot].m_Path, path.c_str(), path.size() + 1);
	g_CleanupSlots[slot].m_State.store(kSlotArmed);
	return true;
}

// Up to and including the last '/' ("" without one), and after it.
std::string FolderOf(const std::string& path)
{
	const std::unique_ptr<char[]> folder(System::GetFolderPath(Core::CCharString(path.c_str())));
	return folder.get();
}

std::string NameOf(const std::string& path)
{
	const std::unique_ptr<char[]> name(System::GetFileName(Core::CCharString(path.c_str())));
	return name.get();
}

constexpr const char* kPartialMarker = ".partial-";
// A folder is searched for abandoned temporary files up to this many entries: a huge folder costs a
// bounded time.
constexpr int kMaxScannedEntries = 1 << 16;

// The hidden name of a temporary file beside the target `name`: "." + name + suffix, the name cut
// (never inside a UTF-8 sequence) so that the whole fits wherever the target's name fits.
std::string TemporaryName(const std::string& name, const std::string& suffix)
{
	size_t visible = name.size();
	if (1 + visible + suffix.size() > NAME_MAX)
	{
		visible = NAME_MAX > 1 + suffix.size() ? NAME_MAX - 1 - suffix.size() : 0;
		while (visible > 0 && (static_cast<unsigned char>(name[visible]) & 0xC0) == 0x80)
			--visible;
	}
	return "." + name.substr(0, visible) + suffix;
}

// The process id of a temporary file of `name` ("." + name + ".partial-PID-N" exactly); 0 for any
// other entry.
pid_t PartialFileProcess(const std::string& entry, const std::string& name)
{
	const size_t marker = entry.rfind(kPartialMarker);
	if (marker == std::string::npos)
		return 0;
	const std::string suffix = entry.substr(marker);
	const size_t digits = std::strlen(kPartialMarker);
	const size_t dash = suffix.find('-', digits);
	if (dash == std::string::npos || dash == digits || dash + 1 == suffix.size() ||
	    suffix.find_first_not_of("0123456789", digits) != dash ||
	    suffix.find_first_not_of("0123456789", dash + 1) != std::string::npos || dash - digits > 9 ||
	    TemporaryName(name, suffix) != entry)
		return 0;
	return static_cast<pid_t>(std::stol(suffix.substr(digits, dash - digits)));
}

// A process ended without its clean-up (SIGKILL, a crash, a power loss) leaves its temporary file
// behind, hidden: the next write of the same name removes those of this user whose process is gone.
void RemoveAbandonedPartials(const std::string& folder, const std::string& name)
{
	DIR* entries = opendir(folder.empty() ? "." : folder.c_str());
	if (entries == nullptr)
		return;
	const int descriptor = dirfd(entries);
	int scanned = 0;
	while (const dirent* entry = readdir(entries))
	{
		if (++scanned > kMaxScannedEntries)
			break;
		const pid_t process = PartialFileProcess(entry->d_name, name);
		// A process that exists, or that this user may not signal, may still be writing.
		if (process <= 0 || process == getpid() || kill(process, 0) == 0 || errno != ESRCH)
			continue;
		struct stat info;
		if (fstatat(descriptor, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
		    info.st_uid == geteuid())
			unlinkat(descriptor, entry->d_name, 0);
	}
	closedir(entries);
}

bool IsSystemFailure(int error)
{
	return error == ENOSPC || error == EDQUOT || error == EIO || error == EMFILE || error == ENFILE ||
	       error == ENOMEM;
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

EPendingFileResult CPendingFile::Fail(EPendingFileResult result, int error)
{
	m_SystemError = error;
	Discard();
	return result;
}

EPendingFileResult CPendingFile::Create(const char* path)
{
	Discard();
	m_Target.clear();
	m_SystemError = 0;
	m_NameLimit = 0;
	const std::string named = path != nullptr ? path : "";
	if (named.empty() || named.back() == '/')
		return kPendingFileNotAFileName;
	if (!ResolveLinks(named, m_Target))
	{
		m_Target = named;
		return kPendingFileBadLink;
	}
	struct stat info;
	const bool exists = stat(m_Target.c_str(), &info) == 0;
	if (exists && S_ISDIR(info.st_mode))
		return kPendingFileNotAFileName;
	if (exists && !S_ISREG(info.st_mode))
		return kPendingFileNotRegular;
	// Checked by its mode too: the superuser may write anything, but a protected file was protected
	// on purpose.
	if (exists && ((info.st_mode & 0222) == 0 || access(m_Target.c_str(), W_OK) != 0))
		return kPendingFileWriteProtected;

	const std::string folder = FolderOf(m_Target);
	const std::string name = NameOf(m_Target);
	const char* const folderPath = folder.empty() ? "." : folder.c_str();
	// Checked now rather than found at the final rename, after all the content was made.
	long maxName = pathconf(folderPath, _PC_NAME_MAX);
	if (maxName <= 0)
		maxName = NAME_MAX;
	if (name.size() > static_cast<size_t>(maxName))
	{
		m_NameLimit = maxName;
		return kPendingFileNameTooLong;
	}
	struct stat folderInfo;
	// In a folder with the sticky bit (such as /tmp) only a file's owner, the folder's owner or the
	// superuser may replace the file, whatever the file's own permissions say.
	if (exists && stat(folderPath, &folderInfo) == 0 && (folderInfo.st_mode & S_ISVTX) != 0 &&
	    geteuid() != 0 && info.st_uid != geteuid() && folderInfo.st_uid != geteuid())
		return kPendingFileOwnedByOther;

	RemoveAbandonedPartials(folder, name);
	m_Slot = ClaimSlot();
	if (m_Slot < 0)
		return kPendingFileTooMany;
	// A fresh name beside the target, so that the final rename stays within one file system. The
	// visible part is shortened so that the name fits wherever the target's name fits.
	for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt)
	{
		const std::string suffix =
		    kPartialMarker + std::to_string(getpid()) + "-" + std::to_string(g_NameCounter++);
		const std::string candidate = folder + TemporaryName(name, suffix);
		if (candidate.size() >= PATH_MAX)
			return Fail(kPendingFileBadPath, ENAMETOOLONG);

		// The slot is armed before the file exists, so that a signal arriving on any thread in between
		// finds it. The name holds this process's id: no other process's file can have it.
		if (!ArmSlot(m_Slot, candidate))
			return Fail(kPendingFileInterrupted, 0);
		const int descriptor =
		    open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
		const int error = errno;
		if (descriptor >= 0 && g_Terminating.load())
		{
			// A signal is ending the process on another thread, and its handler may have read the slot
			// before the file was there.
			close(descriptor);
			unlink(candidate.c_str());
			return Fail(kPendingFileInterrupted, 0);
		}
		if (descriptor < 0)
		{
			g_CleanupSlots[m_Slot].m_State.store(kSlotClaimed);
			if (error == EEXIST)
				continue;
			if (IsSystemFailure(error))
				return Fail(kPendingFileSystemFailure, error);
			// The file itself may be writable: what refuses is its folder, where the new file is made.
			if (error == EACCES || error == EPERM || error == EROFS)
				return Fail(kPendingFileFolderRefuses, error);
			return Fail(kPendingFileBadPath, error);
		}
		m_TemporaryPath = candidate;
		m_Descriptor = descriptor;
		if (exists)
		{
			// Best effort for the owner (only the superuser may give a file away); the mode is kept.
			if (fchown(descriptor, info.st_uid, info.st_gid) != 0)
			{
			}
			// The permissions are kept, but never a set-user-ID or set-group-ID bit: the new content is
			// not the program someone once marked so.
			if (fchmod(descriptor, info.st_mode & 07777 & ~(S_ISUID | S_ISGID)) != 0)
				return Fail(kPendingFileSystemFailure, errno);
		}
		return kPendingFileOK;
	}
	return Fail(kPendingFileNoTemporaryName, 0);
}

EPendingFileResult CPendingFile::Write(const void* bytes, std::size_t size)
{
	if (m_Descriptor < 0)
		return kPendingFileNotOpen;
	const char* const from = static_cast<const char*>(bytes);
	std::size_t done = 0;
	while (done < size)
	{
		const ssize_t written = write(m_Descriptor, from + done, size - done);
		if (written < 0 && errno == EINTR)
			continue;
		if (written <= 0)
			return Fail(kPendingFileSystemFailure, written < 0 ? errno : ENOSPC);
		done += static_cast<std::size_t>(written);
	}
	return kPendingFileOK;
}

EPendingFileResult CPendingFile::CheckTarget() const
{
	struct stat info;
	if (!m_Target.empty() && lstat(m_Target.c_str(), &info) == 0 && !S_ISREG(info.st_mode) &&
	    !S_ISLNK(info.st_mode))
		return kPendingFileTargetReplaced;
	return kPendingFileOK;
}

EPendingFileResult CPendingFile::Commit()
{
	if (m_Descriptor < 0)
		return Fail(kPendingFileNotOpen, 0);
	// On the disk before it takes the name: a crash right after the rename must not find the name on
	// an empty file.
	while (fsync(m_Descriptor) != 0)
	{
		if (errno != EINTR)
			return Fail(kPendingFileSystemFailure, errno);
	}
	const int closed = close(m_Descriptor);
	const int closeError = errno;
	m_Descriptor = -1;
	if (closed != 0)
		return Fail(kPendingFileSystemFailure, closeError);
	const EPendingFileResult target = CheckTarget();
	if (target != kPendingFileOK)
		return Fail(target, 0);
	if (rename(m_TemporaryPath.c_str(), m_Target.c_str()) != 0)
		return Fail(kPendingFileSystemFailure, errno);
	m_TemporaryPath.clear();
	if (m_Slot >= 0)
		g_CleanupSlots[m_Slot].m_State.store(kSlotFree);
	m_Slot = -1;
	return kPendingFileOK;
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
		g_CleanupSlots[m_Slot].m_State.store(kSlotFree);
	m_Slot = -1;
}

} // namespace System
} // namespace Pellix
