// What every fuzz target shares: a check that stops the run, and a scratch folder for the files
// the plug-in reads.
#pragma once

#include "Pellix/Serialization/IDataStream.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace PellixFuzz
{

// Stops the run with a message when a property the target checks does not hold.
void Require(bool condition, const char* what);

// One folder per process under $TMPDIR (or /tmp), removed at exit.
const std::string& ScratchFolder();
// Writes the bytes to the path, replacing the file; creates the file's folder first.
void WriteFileBytes(const std::string& path, const std::uint8_t* data, std::size_t size);

// Renders what an object writes as one text that does not depend on the order of a memory store's
// items ("ItemsCount", "ItemName"i, "Item"i), which follows its hash table: two objects holding the
// same values render the same. Every value is rendered exactly (numbers by their bits).
class CCanonicalWriter : public virtual Pellix::Serialization::IWriteDataStream
{
public:
	bool WriteBool(const char* name, const bool& value) override;
	bool WriteInt(const char* name, const int& value) override;
	bool WriteFloat(const char* name, const float& value) override;
	bool WriteDouble(const char* name, const double& value) override;
	bool WriteString(const char* name, const char* value) override;
	bool WriteData(const char* name, const unsigned char* data, int size) override;
	bool WriteObject(const char* name, const Pellix::Serialization::ISerialize& object) override;

	std::string GetText() const;

private:
	bool Add(const char* name, const std::string& value);

	std::vector<std::pair<std::string, std::string>> m_Entries;
};

// The canonical text of an object.
std::string CanonicalText(const Pellix::Serialization::ISerialize& object);

} // namespace PellixFuzz
