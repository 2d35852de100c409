// Input files of the benchmarks that read from disk: each written once into a new folder of its own
// under TMPDIR (else /tmp).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace PellixBench
{
// The path of the written file; aborts the program when the folder or the file cannot be made.
inline std::string WriteBenchFile(const std::string& name, const std::string& text)
{
	const char* base = std::getenv("TMPDIR");
	std::string folder = std::string(base && *base ? base : "/tmp") + "/pellix-bench-XXXXXX";
	if (!mkdtemp(&folder[0]))
		std::abort();
	const std::string path = folder + "/" + name;
	FILE* file = std::fopen(path.c_str(), "wb");
	if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size())
		std::abort();
	std::fclose(file);
	return path;
}
} // namespace PellixBench
