// What every fuzz target shares: a check that stops the run, and a scratch folder for the files
// the plug-in reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace PellixFuzz
{

// Stops the run with a message when a property the target checks does not hold.
void Require(bool condition, const char* what);

// One folder per process under $TMPDIR (or /tmp), removed at exit.
const std::string& ScratchFolder();
// Writes the bytes to the path, replacing the file; creates the file's folder first.
void WriteFileBytes(const std::string& path, const std::uint8_t* data, std::size_t size);

} // namespace PellixFuzz
