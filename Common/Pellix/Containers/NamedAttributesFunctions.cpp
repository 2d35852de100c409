/*
 * Helpers over attribute maps: copying one map into another, reading typed values with a default,
 * and replacing delimited names inside values with the texts a resolver gives. Copying and
 * substitution walk a names iterator and a values iterator in lockstep. They rely on the interface
 * rule that two iterators made without a change in between share one order. Substitution builds a
 * new text piece by piece and writes back only when something was replaced and the result fits the
 * length limit.
 */
#include "Pellix/Containers/NamedAttributesFunctions.h"

#include "Pellix/Core/StringFunctions.h"
#include "Pellix/System/CFilePath.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace Pellix
{
namespace Containers
{

namespace
{
typedef std::unique_ptr<IConstValueIterator<const char*>> TIteratorPtr;
} // namespace

void CopyNamedAttributes(INamedAttributes& target, const IConstNamedAttributes& source)
{
	// The unique_ptr deletes both caller-owned iterators on every return.
	TIteratorPtr names(source.CreateNamesIterator());
	TIteratorPtr values(source.CreateValuesIterator());
	if (!names || !values)
		return;
	// The loop stops as soon as either iterator reaches its end.
	for (names->First(), values->First(); !names->IsEnd() && !values->IsEnd(); names->Next(), values->Next())
		target.SetValue(names->GetValue(), values->GetValue());
}

int GetIntAttribute(const IConstNamedAttributes& attributes, const char* name, int defaultValue)
{
	int32_t value = 0;
	// A zero return from ParseInt is treated as no value, and the default is returned.
	if (Core::ParseInt(attributes.GetValue(name), value, 10) == 0)
		return defaultValue;
	return value;
}

float GetFloatAttribute(const IConstNamedAttributes& attributes, const char* name, float defaultValue)
{
	double value = 0.0;
	if (Core::ParseDouble(attributes.GetValue(name), value) == 0)
		return defaultValue;
	// Narrowing a double beyond the float range is undefined; give the infinity it rounds to.
	if (value > FLT_MAX)
		return HUGE_VALF;
	if (value < -FLT_MAX)
		return -HUGE_VALF;
	return static_cast<float>(value);
}

bool IsAttributeEqual(const IConstNamedAttributes& attributes, const char* name, const char* text)
{
	const char* value = attributes.GetValue(name);
	return value != nullptr && text != nullptr && std::strcmp(value, text) == 0;
}

uint32_t GetColorAttribute(const IConstNamedAttributes& attributes, const char* name,
                           unsigned char defaultRed, unsigned char defaultGreen, unsigned char defaultBlue)
{
	const char* value = attributes.GetValue(name);
	// Only a '#' anywhere in the text is required. Without one, the default colour is returned.
	if (value == nullptr || std::strchr(value, '#') == nullptr)
		return PackColor(defaultRed, defaultGreen, defaultBlue);
	// Read from the second character whatever the first one is: skins write "#RRGGBB".
	const unsigned long rgb = strtoul_l(value + 1, nullptr, 16, Core::GetCLocale());
	// For example, "#FF8000" parses to 0xFF8000, which splits into red 255, green 128 and blue 0.
	// Parsing stops at the first character that is not hex.
	return PackColor(static_cast<unsigned char>(rgb >> 16 & 0xFF),
	                 static_cast<unsigned char>(rgb >> 8 & 0xFF), static_cast<unsigned char>(rgb & 0xFF));
}

char* GetPathAttribute(const IConstNamedAttributes& attributes, const char* name, const char* folder)
{
	const char* value = attributes.GetValue(name);
	if (value == nullptr)
		return nullptr;
	// The value is appended to the folder and then normalised, so a relative value resolves
	// against the folder.
	System::CFilePath joined(folder);
	joined.Append(value);
	Core::CCharString path(joined.GetPath());
	System::NormalizePath(path);
	// Duplicate gives a one-byte array for an empty path, never null.
	return path.Duplicate();
}

bool SubstituteDelimitedNames(const IConstNamedAttributes& resolver, Core::CCharString& text, char delimiter)
{
	bool tooLong = false;
	// INT32_MAX sets no practical limit, and the too-long flag is dropped.
	return SubstituteDelimitedNames(resolver, text, delimiter, INT32_MAX, tooLong);
}

bool SubstituteDelimitedNames(const IConstNamedAttributes& resolver, Core::CCharString& text, char delimiter,
                              int32_t maxLength, bool& tooLong)
{
	tooLong = false;
	const char* source = text.GetString();
	const int length = text.GetLength();
	const void* found = std::memchr(source, delimiter, static_cast<size_t>(length));
	if (found == nullptr)
		return false;

	// `opening` is the position of the latest delimiter seen. Each later delimiter closes a
	// candidate name and then becomes the next opening, whether or not the name resolved. For
	// example, "%a%b%" with a and b resolving to A and B gives "AB": the middle delimiter both
	// ends a and starts b.
	int opening = static_cast<int>(static_cast<const char*>(found) - source);
	int copied = 0; // start of the text not yet copied to the output
	bool changed = false;
	Core::CCharString output;
	Core::CCharString name;
	// A name needs at least one character after the opening delimiter.
	while (opening + 1 < length)
	{
		found = std::memchr(source + opening + 1, delimiter, static_cast<size_t>(length - opening - 1));
		if (found == nullptr)
			break;
		const int closing = static_cast<int>(static_cast<const char*>(found) - source);
		// Two adjacent delimiters enclose no name.
		if (closing > opening + 1)
		{
			name.Clear(false);
			name.Append(source + opening + 1, closing - opening - 1, false);
			const char* value = resolver.GetValue(name.GetString());
			if (value != nullptr)
			{
				// When the previous replacement consumed this candidate's opening delimiter, there
				// is nothing between the two to copy.
				const int64_t grown = static_cast<int64_t>(output.GetLength()) + (opening - copied) +
				                      static_cast<int64_t>(std::strlen(value));
				// The limit is checked before anything is appended. On failure the text is left
				// untouched and false is returned.
				if (grown > maxLength)
				{
					tooLong = true;
					return false;
				}
				if (opening > copied)
					output.Append(source + copied, opening - copied, false);
				output.Append(value, false);
				copied = closing + 1;
				changed = true;
			}
		}
		opening = closing;
	}
	// When no name resolved, the text is untouched and false is returned, even if it holds
	// delimiters.
	if (!changed)
		return false;
	// The tail after the last replacement counts toward the limit too.
	if (static_cast<int64_t>(output.GetLength()) + (length - copied) > maxLength)
	{
		tooLong = true;
		return false;
	}
	if (copied < length)
		output.Append(source + copied, length - copied, false);
	// This is the only place the caller's text is replaced.
	text = output;
	return true;
}

bool SubstituteInAttributeValues(const IConstNamedAttributes& resolver, INamedAttributes& target,
                                 char delimiter)
{
	bool tooLong = false;
	return SubstituteInAttributeValues(resolver, target, delimiter, INT32_MAX, tooLong);
}

bool SubstituteInAttributeValues(const IConstNamedAttributes& resolver, INamedAttributes& target,
                                 char delimiter, int32_t maxLength, bool& tooLong)
{
	tooLong = false;
	// The new values are written after the walk, so a target whose SetValue reorganises its
	// storage cannot invalidate the iterators in use.
	std::vector<std::pair<Core::CCharString, Core::CCharString>> changes;
	{
		TIteratorPtr names(target.CreateNamesIterator());
		TIteratorPtr values(target.CreateValuesIterator());
		if (!names || !values)
			return false;
		for (names->First(), values->First(); !names->IsEnd() && !values->IsEnd();
		     names->Next(), values->Next())
		{
			// Most values name no variable: only those holding a delimiter are copied and scanned.
			if (std::strchr(values->GetValue(), delimiter) == nullptr)
				continue;
			// The value is copied because its buffer belongs to the target.
			Core::CCharString value(values->GetValue());
			bool valueTooLong = false;
			if (SubstituteDelimitedNames(resolver, value, delimiter, maxLength, valueTooLong))
				changes.emplace_back(Core::CCharString(names->GetValue()), value);
			// A value that would grow too long stays as it was, while the other values are still
			// changed; the flag only reports that it happened.
			tooLong = tooLong || valueTooLong;
		}
	}
	for (const std::pair<Core::CCharString, Core::CCharString>& change : changes)
		target.SetValue(change.first.GetString(), change.second.GetString());
	// True when at least one value was rewritten.
	return !changes.empty();
}

} // namespace Containers
} // namespace Pellix
