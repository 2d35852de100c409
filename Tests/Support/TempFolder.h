// A fresh folder under the system's temporary folder for one test, removed with everything in it
// when the test ends.
#pragma once

#include <string>
#include <vector>

namespace PellixTest
{
class CTempFolder
{
public:
	CTempFolder();
	~CTempFolder();
	CTempFolder(const CTempFolder&) = delete;
	CTempFolder& operator=(const CTempFolder&) = delete;

	// The folder's path, without a trailing separator.
	const std::string& GetPath() const { return m_Path; }
	// The path of a name inside the folder.
	std::string PathOf(const std::string& name) const { return m_Path + "/" + name; }
	// Writes a file inside the folder; returns its path.
	std::string WriteFile(const std::string& name, const std::string& content) const;
	// The names of the entries directly inside the folder, sorted.
	std::vector<std::string> ListNames() const;
	// Reads a whole file; empty when it cannot be read.
	static std::string ReadFile(const std::string& path);

private:
	std::string m_Path;
};
} // namespace PellixTest
