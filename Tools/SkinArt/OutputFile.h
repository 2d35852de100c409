// Writes the generated files into the plug-in's data folder.
#pragma once

#include <string>

namespace Tools
{
namespace SkinArt
{

// Writes the bytes to path as a pending file that replaces the old one only when complete; a file
// that already holds these bytes is left untouched, so that an unchanged build does not make the
// data folder look new. Returns false with a message in 'error' on failure.
bool WriteFileIfChanged(const std::string& path, const std::string& bytes, std::string& error);

// Creates the folder and its missing parents.
bool MakeFolders(const std::string& path, std::string& error);

} // namespace SkinArt
} // namespace Tools
