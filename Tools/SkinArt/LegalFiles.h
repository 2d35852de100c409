// The plug-in's legal texts: "Legal/NOTICE.txt" with the product's notice line, "Legal/THIRD-PARTY.txt"
// naming each library the plug-in module loads with its licence, and the Debian copyright file of
// each of their packages copied as "Legal/Debian/<package>.txt" when the package is installed.
#pragma once

#include <string>
#include <vector>

namespace Tools
{
namespace SkinArt
{

struct SThirdPartyLibrary
{
	// The file name the dynamic loader looks for.
	const char* m_Soname;
	const char* m_Project;
	const char* m_Licence;
	// The Debian packages that ship it, '|' between names a later release may use instead.
	const char* m_Packages;
	// Named by the module or the stand-in system library itself, not only loaded by another library.
	bool m_Direct;
};

const std::vector<SThirdPartyLibrary>& GetThirdPartyLibraries();

// The text of NOTICE.txt.
std::string MakeNoticeText(const std::string& version);

// The text of THIRD-PARTY.txt.
std::string MakeThirdPartyText();

// Writes the folder "Legal" into the data folder. docRoot is where installed packages keep their
// documentation ("/usr/share/doc"); a package without a copyright file there is left out, never an
// error. False with a message when a file cannot be written.
bool WriteLegalFiles(const std::string& dataFolder, const std::string& version, const std::string& docRoot,
                     std::string& error);

} // namespace SkinArt
} // namespace Tools
