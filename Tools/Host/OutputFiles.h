// The files the stand-in host writes: each is a pending file (Pellix::System::CPendingFile), renamed
// onto its target only when the whole command succeeded. Here its results become the host's one-line
// messages, and two paths are compared for naming one file.
#pragma once

#include "Tools/Host/SHostStatus.h"

#include "Pellix/System/CPendingFile.h"

#include <string>
#include <vector>

namespace Tools
{
namespace Host
{

// A target the user chose badly (not a regular writable file, a folder that takes no file, a name too
// long) is bad input; a failing system is a failure. path is the name the user gave.
SHostStatus PendingFileStatus(Pellix::System::EPendingFileResult result,
                              const Pellix::System::CPendingFile& file, const std::string& path);

// Whether a file could be written at path now, by the rules it is written by (a pending file made and
// discarded at once): for outputs checked long before their content exists.
SHostStatus CheckOutputFile(const std::string& path);

// Reads a file the user gave (a state, a script) whole, up to maxBytes; any failure is bad input that
// says why: "cannot read the script "x": No such file or directory".
SHostStatus ReadUserFile(const std::string& path, size_t maxBytes, const std::string& what, std::vector<char>& bytes);

// Whether two paths name one file: the same device and inode when both exist, the same resolved path
// when neither does.
bool NameSameFile(const std::string& first, const std::string& second);
// What NameSameFile compares: two paths name one file exactly when their identities are equal, so
// that many files can be told apart by sorting rather than by comparing each pair.
std::string FileIdentity(const std::string& path);

} // namespace Host
} // namespace Tools
