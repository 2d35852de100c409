// Reading files that come from users and installations: opened without blocking, so that a FIFO or
// a device put where a file belongs never stalls the caller; accepted only when the open descriptor
// is a regular file; read whole only up to a size the caller bounds.
#pragma once

#include <cstddef>
#include <cstdio>
#include <vector>

namespace Pellix
{
namespace System
{

enum EFileReadResult
{
	kFileReadOK,
	// Nothing at the path (or a path that cannot name anything).
	kFileReadMissing,
	// A folder, FIFO, device or socket.
	kFileReadNotRegular,
	kFileReadTooLarge,
	// The file is there but cannot be opened or read.
	kFileReadFailed
};

// Reads the whole file into content when it holds at most maxBytes bytes; content is left empty on
// any failure. A file that grows past the bound while it is read is too large.
EFileReadResult ReadRegularFile(const char* path, std::size_t maxBytes, std::vector<char>& content);

// The same checks without reading: kFileReadOK when the path opens as a regular file.
EFileReadResult CheckRegularFile(const char* path);

// The same checks for a reader that streams the file itself (image decoders): a stream in blocking
// mode over the regular file, or null (result says why). The caller closes it with fclose.
std::FILE* OpenRegularFileStream(const char* path, EFileReadResult* result = nullptr);

} // namespace System
} // namespace Pellix
