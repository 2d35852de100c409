/*
 * Gives every fuzz target a check that aborts with a message, a scratch folder and a file writer,
 * and an order-independent rendering of what an object serializes. The scratch folder is made on
 * the first call to ScratchFolder and removed when the process exits. CCanonicalWriter records
 * each named value as it is written, framing it so values cannot run into each other. GetText then
 * lays these out again, pairing a memory store's ItemName and Item entries by index and sorting
 * the pairs. CanonicalText frames a whole object's rendering in the same way as a nested one.
 */
#include "FuzzSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

namespace PellixFuzz
{

void Require(bool condition, const char* what)
{
	if (condition)
		return;
	// Standard output: the formula target runs with standard error closed, its parser being chatty.
	std::fprintf(stdout, "fuzz check failed: %s\n", what);
	std::fflush(stdout);
	std::abort();
}

namespace
{
struct CScratch
{
	CScratch()
	{
		const char* base = std::getenv("TMPDIR");
		// An empty TMPDIR counts as unset. mkdtemp replaces the XXXXXX in place, so the pattern is
		// copied into a writable buffer that ends in a null.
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
		// Uses the error_code overload so that a failed removal at exit does not throw.
		std::filesystem::remove_all(path, error);
	}
	std::string path;
};
} // namespace

const std::string& ScratchFolder()
{
	// A function-local static: it is made on the first call and destroyed at exit, and its
	// destructor removes the folder.
	static const CScratch scratch;
	return scratch.path;
}

void WriteFileBytes(const std::string& path, const std::uint8_t* data, std::size_t size)
{
	std::error_code error;
	// A failure to create the folder is not reported here, nor is a failed write below.
	std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

namespace
{
template <class T> std::string Bits(const T& value)
{
	unsigned char bytes[sizeof(T)];
	std::memcpy(bytes, &value, sizeof(T));
	// Returns the value's raw bytes, so 0.0 and -0.0 render differently, as do NaNs with different
	// bits.
	return std::string(reinterpret_cast<const char*>(bytes), sizeof(T));
}

// Ends a value so that no value is a prefix of another's rendering.
std::string Framed(const std::string& kind, const std::string& value)
{
	// For example, Framed("i", "12") gives "i2:12;".
	return kind + std::to_string(value.size()) + ":" + value + ";";
}

bool ParseIndex(const std::string& name, const char* prefix, int& index)
{
	const std::size_t length = std::strlen(prefix);
	// The name must be the prefix plus at least one character. For example, "Item12" with the
	// prefix "Item" gives 12, while "ItemName3" with that prefix fails at 'N'.
	if (name.compare(0, length, prefix) != 0 || name.size() == length)
		return false;
	index = 0;
	for (std::size_t i = length; i < name.size(); ++i)
	{
		// Stopping above 100000000 before the multiply keeps the index within int: at most
		// 100000000 * 10 + 9.
		if (name[i] < '0' || name[i] > '9' || index > 100000000)
			return false;
		index = index * 10 + (name[i] - '0');
	}
	return true;
}
} // namespace

bool CCanonicalWriter::Add(const char* name, const std::string& value)
{
	// A null name is recorded as "(null)".
	m_Entries.emplace_back(name != nullptr ? name : "(null)", value);
	return true;
}

bool CCanonicalWriter::WriteBool(const char* name, const bool& value)
{
	return Add(name, Framed("b", value ? "1" : "0"));
}

bool CCanonicalWriter::WriteInt(const char* name, const int& value)
{
	return Add(name, Framed("i", std::to_string(value)));
}

bool CCanonicalWriter::WriteFloat(const char* name, const float& value)
{
	return Add(name, Framed("f", Bits(value)));
}

bool CCanonicalWriter::WriteDouble(const char* name, const double& value)
{
	return Add(name, Framed("d", Bits(value)));
}

bool CCanonicalWriter::WriteString(const char* name, const char* value)
{
	// A null string, "null;", stays distinct from an empty one, "s0:;".
	return Add(name, value != nullptr ? Framed("s", value) : "null;");
}

bool CCanonicalWriter::WriteData(const char* name, const unsigned char* data, int size)
{
	// A negative size, or missing bytes for a positive size, renders as "baddata;".
	if (size < 0 || (size > 0 && data == nullptr))
		return Add(name, "baddata;");
	return Add(name,
	           Framed("x", std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size))));
}

bool CCanonicalWriter::WriteObject(const char* name, const Pellix::Serialization::ISerialize& object)
{
	CCanonicalWriter nested;
	const bool ok = object.Serialize(nested);
	// The nested text is framed as "o" or "O" according to whether its Serialize succeeded. The
	// entry is added either way, but a failure is returned as false.
	return Add(name, Framed(ok ? "o" : "O", nested.GetText())) && ok;
}

std::string CCanonicalWriter::GetText() const
{
	// A memory store's items are paired by index and sorted; everything else keeps its order.
	std::map<int, std::pair<std::string, std::string>> items;
	std::vector<std::string> rest;
	bool store = false;
	// Item entries are paired only when some entry is named ItemsCount; otherwise they stay in
	// order among the rest.
	for (const auto& entry : m_Entries)
		store = store || entry.first == "ItemsCount";
	for (const auto& entry : m_Entries)
	{
		int index = 0;
		if (store && ParseIndex(entry.first, "ItemName", index))
			items[index].first = entry.second;
		else if (store && ParseIndex(entry.first, "Item", index))
			items[index].second = entry.second;
		else
			rest.push_back(Framed("n", entry.first) + entry.second);
	}
	std::vector<std::string> pairs;
	// Each pair joins the name and value of one index; a half that was never written is empty.
	// Sorting the framed pairs drops the store's order.
	for (const auto& item : items)
		pairs.push_back(Framed("p", item.second.first + item.second.second));
	std::sort(pairs.begin(), pairs.end());
	std::string text;
	for (const std::string& entry : rest)
		text += entry;
	for (const std::string& pair : pairs)
		text += pair;
	return text;
}

std::string CanonicalText(const Pellix::Serialization::ISerialize& object)
{
	CCanonicalWriter writer;
	// The same framing as WriteObject, so an object renders alike on its own and nested.
	const bool ok = object.Serialize(writer);
	return Framed(ok ? "o" : "O", writer.GetText());
}

} // namespace PellixFuzz
