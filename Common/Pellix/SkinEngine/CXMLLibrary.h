// The XML library is initialised once for the whole process and stays so: a skin (GUI thread) and
// a model file (message-loop thread) may be read at the same time, the library's own start and
// stop are not safe to run from two threads, and starting it for every file would cost more than
// reading a small file.
#pragma once

namespace Pellix
{
namespace SkinEngine
{

class CXMLLibrary
{
public:
	// Initialises the library on first use (message locale "en_US"), under a lock; true once it
	// is. A failed initialisation is tried again on the next call.
	static bool Initialize();
};

} // namespace SkinEngine
} // namespace Pellix
