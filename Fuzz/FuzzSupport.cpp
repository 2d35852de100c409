#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace PellixFuzz
{

void Require(bool condition, const char* what)
{
	if (condition)
		return;
	std::fprintf(stderr, "fuzz check failed: %s\n", what);
	std::abort();
}

namespace
{
struct CScratch
{
	CScratch()
	{
		const char* base = std::getenv("TMPDIR");
		std::string pattern = std::string(base && *base ? base : "/tmp") + "/pellix-fuzz-XXXXXX";
		std::vector<char> buffer(pattern.begin(), pattern.end());
		buffer.push_back('\0');
		if (mkdtemp(buffer.data()) == nullptr)
		{
			std::perror("mkdtemp");
			std::abort();
		}
		path = buffer.data();
	}
	~CScratch()
	{
		std::error_code error;
		std::filesystem::remove_all(path, error);
	}
	std::string path;
};
} // namespace

const std::string& ScratchFolder()
{
	static const CScratch scratch;
	return scratch.path;
}

void WriteFileBytes(const std::string& path, const std::uint8_t* data, std::size_t size)
{
	std::error_code error;
	std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace PellixFuzz
