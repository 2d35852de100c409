/*
 * Creates a uniquely named folder for one test with mkdtemp, under TMPDIR or else /tmp, and
 * removes it with everything in it when the object is destroyed. Between the two, files inside it
 * are written, listed and read by name.
 */
#include "Support/TempFolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace PellixTest
{
CTempFolder::CTempFolder()
{
	const char* base = std::getenv("TMPDIR");
	std::string pattern = std::string(base && *base ? base : "/tmp") + "/pellix-test-XXXXXX";
	// mkdtemp replaces the trailing XXXXXX in place, so it needs a writable copy of the pattern
	// that ends in a NUL.
	std::vector<char> buffer(pattern.begin(), pattern.end());
	buffer.push_back('\0');
	if (!mkdtemp(buffer.data()))
		throw std::runtime_error("cannot create a temporary folder");
	m_Path = buffer.data();
}

CTempFolder::~CTempFolder()
{
	std::error_code error;
	// The error_code overload keeps a failed removal from throwing out of the destructor.
	std::filesystem::remove_all(m_Path, error);
}

std::string CTempFolder::WriteFile(const std::string& name, const std::string& content) const
{
	std::string path = PathOf(name);
	std::ofstream out(path, std::ios::binary);
	out << content;
	return path;
}

std::vector<std::string> CTempFolder::ListNames() const
{
	std::vector<std::string> names;
	std::error_code error;
	for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(m_Path, error))
		names.push_back(entry.path().filename().string());
	std::sort(names.begin(), names.end());
	return names;
}

std::string CTempFolder::ReadFile(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}
} // namespace PellixTest
