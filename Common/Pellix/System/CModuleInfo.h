// Where the loaded image holding some code lies: its load address and file path. The plug-in finds
// its own file this way, and from it its resource folders.
#pragma once

namespace Pellix
{
namespace System
{
class CModuleInfo
{
public:
	// Empty: no base address, no path.
	CModuleInfo();
	// The image containing the address; when no image contains it, the base address is the address
	// itself and the path is the process's executable.
	explicit CModuleInfo(const void* address);
	~CModuleInfo();
	CModuleInfo(const CModuleInfo&) = delete;
	CModuleInfo& operator=(const CModuleInfo&) = delete;

	// The image's file path; "" when unknown.
	const char* GetPath() const;
	const void* GetBaseAddress() const { return m_BaseAddress; }
	// Points into the path after its last '/'; "" when the path ends with '/' or is unknown.
	const char* GetFileName() const;

private:
	friend CModuleInfo& GetModuleInfo(CModuleInfo& info, void (*function)());

	void Fill(const void* address);
	void Reset();

	const void* m_BaseAddress;
	char* m_Path;
};

// Fills the info from the image holding the function, or holding this code when the function is null.
CModuleInfo& GetModuleInfo(CModuleInfo& info, void (*function)() = nullptr);
} // namespace System
} // namespace Pellix
