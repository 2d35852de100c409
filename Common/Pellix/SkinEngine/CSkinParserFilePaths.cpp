// Attributes that name files, resolved against the root folder, trying the names derived from
// their parts in a fixed order and keeping a derived name only when its file exists.
#include "Pellix/SkinEngine/CSkinParser.h"

#include "Pellix/Containers/NamedAttributesFunctions.h"
#include "Pellix/System/CFilePath.h"

namespace Pellix
{
namespace SkinEngine
{

namespace
{
// Concatenates parts[first, end) in order, and a null part adds nothing, so {"a", nullptr, "b"}
// over 0..3 gives "ab".
Core::CCharString Join(const std::vector<const char*>& parts, size_t first, size_t end)
{
	Core::CCharString joined;
	for (size_t i = first; i < end; ++i)
		joined.Append(parts[i] ? parts[i] : "");
	return joined;
}

std::vector<const char*> ToVector(const CSkinParser::TNameParts& parts)
{
	std::vector<const char*> result;
	for (int32_t i = 0; i < parts.GetSize(); ++i)
		result.push_back(parts[i]);
	return result;
}
} // namespace

// Looks up the attribute named by parts 0..n, inserts the remaining parts before the file's
// extension, and returns the result only if that file exists. The caller owns the returned buffer,
// and nullptr means there was no attribute or no file.
char* CSkinParser::DeriveFilePath(const Containers::IConstNamedAttributes& attributes,
                                  const std::vector<const char*>& parts, size_t n)
{
	const Core::CCharString name(Join(parts, 0, n + 1));
	std::unique_ptr<char[]> path(
	    Containers::GetPathAttribute(attributes, name.GetString(), m_RootFolderPath.GetString()));
	if (!path)
		return nullptr;
	System::CFilePath derived;
	derived.Attach(path.release());
	const Core::CCharString inserted(Join(parts, n + 1, parts.size()));
	if (inserted.GetLength() > 0)
		derived.InsertBeforeExtension(inserted.GetString());
	if (!FileExists(derived.GetPath()))
		return nullptr;
	char* result = derived.Detach();
	return result ? result : Core::CCharString("").Duplicate();
}

// Tries the whole name first and returns that path without checking that its file exists. Then,
// for each head of the parts from longest to shortest, it splits the head at every point from the
// right. For parts {"b","_h","_l"} the order is b_h_l as given, then b_h_l, b_h plus _l, b plus
// _h_l, then b_h, b plus _h, then b. Each derived path is kept only if its file exists.
char* CSkinParser::FindFilePathAttribute(const Containers::IConstNamedAttributes& attributes,
                                         const TNameParts& parts)
{
	const std::vector<const char*> all(ToVector(parts));
	const Core::CCharString whole(Join(all, 0, all.size()));
	if (char* path =
	        Containers::GetPathAttribute(attributes, whole.GetString(), m_RootFolderPath.GetString()))
		return path;
	for (size_t i = all.size(); i >= 1; --i)
	{
		const std::vector<const char*> head(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(i));
		for (size_t n = i; n-- > 0;)
		{
			if (char* path = DeriveFilePath(attributes, head, n))
				return path;
		}
	}
	return nullptr;
}

// Works like FindFilePathAttribute, but at least one part of b always stays. For a={"x","y"} and
// b={"p","q"}, the lists tried are xypq, xyq, xpq and xq, each split as there. An empty b leaves
// only the direct lookup.
char* CSkinParser::FindFilePathAttributeCombination(const Containers::IConstNamedAttributes& attributes,
                                                    const TNameParts& partsA, const TNameParts& partsB)
{
	const std::vector<const char*> a(ToVector(partsA));
	const std::vector<const char*> b(ToVector(partsB));
	Core::CCharString whole(Join(a, 0, a.size()));
	whole.Append(Join(b, 0, b.size()));
	if (char* path =
	        Containers::GetPathAttribute(attributes, whole.GetString(), m_RootFolderPath.GetString()))
		return path;
	for (size_t nA = a.size(); nA >= 1; --nA)
	{
		for (size_t i = 0; i < b.size(); ++i)
		{
			std::vector<const char*> q(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(nA));
			q.insert(q.end(), b.begin() + static_cast<std::ptrdiff_t>(i), b.end());
			for (size_t n = q.size(); n-- > 0;)
			{
				if (char* path = DeriveFilePath(attributes, q, n))
					return path;
			}
		}
	}
	return nullptr;
}

// Prefers the attribute named name+suffix as it stands. Otherwise it takes name's path and inserts
// text before its extension, with no existence check, so a present name attribute always yields a
// path.
char* CSkinParser::GetDerivedFilePathAttribute(const Containers::IConstNamedAttributes& attributes,
                                               const char* name, const char* suffix, const char* text)
{
	Core::CCharString suffixed(name);
	suffixed.Append(suffix);
	if (char* path =
	        Containers::GetPathAttribute(attributes, suffixed.GetString(), m_RootFolderPath.GetString()))
		return path;
	std::unique_ptr<char[]> path(
	    Containers::GetPathAttribute(attributes, name, m_RootFolderPath.GetString()));
	if (!path)
		return nullptr;
	System::CFilePath derived;
	derived.Attach(path.release());
	if (text)
		derived.InsertBeforeExtension(text);
	char* result = derived.Detach();
	return result ? result : Core::CCharString("").Duplicate();
}

} // namespace SkinEngine
} // namespace Pellix
