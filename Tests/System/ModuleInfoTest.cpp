/*
 * Checks CModuleInfo, which finds the loaded image holding an address and reports its path, file
 * name and load address. Expected paths come independently from /proc/self/exe, and the cases
 * cover the main binary, a libc function, a heap address, a null address and a default-constructed
 * object.
 */
#include "Pellix/System/CModuleInfo.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <unistd.h>

using Pellix::System::CModuleInfo;

namespace
{
void FunctionOfTheTestBinary() {}

std::string ExecutablePath()
{
	char buffer[PATH_MAX + 1];
	// readlink writes no terminating null and returns -1 on failure, so the length builds the
	// string and any failure gives an empty path.
	const ssize_t length = readlink("/proc/self/exe", buffer, PATH_MAX);
	return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}
} // namespace

TEST(ModuleInfo, GetModuleInfoWithoutAFunctionNamesTheBinaryHoldingTheFramework)
{
	CModuleInfo info;
	// GetModuleInfo fills the object it is given and returns that same object.
	EXPECT_EQ(&info, &Pellix::System::GetModuleInfo(info));

	EXPECT_EQ(ExecutablePath(), info.GetPath());
	// The file name is the last part of the path, here the test binary's name.
	EXPECT_STREQ("SystemTests", info.GetFileName());
	EXPECT_NE(nullptr, info.GetBaseAddress());
}

TEST(ModuleInfo, AnAddressInTheMainProgramGivesItsAbsolutePathAndLoadAddress)
{
	const CModuleInfo info(reinterpret_cast<const void*>(&FunctionOfTheTestBinary));
	EXPECT_EQ(ExecutablePath(), info.GetPath());
	EXPECT_EQ('/', info.GetPath()[0]);
	// An image's load address is at or below any code address inside it.
	EXPECT_LE(info.GetBaseAddress(), reinterpret_cast<const void*>(&FunctionOfTheTestBinary));

	// Asking from the load address finds the same image.
	const CModuleInfo again(info.GetBaseAddress());
	EXPECT_EQ(info.GetBaseAddress(), again.GetBaseAddress());
	EXPECT_STREQ(info.GetPath(), again.GetPath());
}

TEST(ModuleInfo, AnAddressInASharedLibraryNamesThatLibrary)
{
	const CModuleInfo info(reinterpret_cast<const void*>(&getpid));
	EXPECT_NE(nullptr, info.GetBaseAddress());
	EXPECT_EQ(0, strncmp("libc", info.GetFileName(), 4)) << info.GetPath();
	EXPECT_NE(ExecutablePath(), info.GetPath());
}

TEST(ModuleInfo, AnAddressOutsideEveryImageKeepsTheAddressAndNamesTheExecutable)
{
	std::unique_ptr<int> heapObject(new int(0));
	const CModuleInfo onHeap(heapObject.get());
	// An address in no image is kept as the base address, while the path falls back to the
	// executable.
	EXPECT_EQ(heapObject.get(), onHeap.GetBaseAddress());
	EXPECT_EQ(ExecutablePath(), onHeap.GetPath());

	const CModuleInfo fromNull(nullptr);
	EXPECT_EQ(nullptr, fromNull.GetBaseAddress());
	EXPECT_EQ(ExecutablePath(), fromNull.GetPath());
	EXPECT_STREQ("SystemTests", fromNull.GetFileName());
}

TEST(ModuleInfo, AnEmptyInfoReadsAsEmptyTexts)
{
	const CModuleInfo info;
	EXPECT_STREQ("", info.GetPath());
	EXPECT_STREQ("", info.GetFileName());
	EXPECT_EQ(nullptr, info.GetBaseAddress());
}
