#include "Pellix/SkinEngine/CSkinModelExposure.h"

#include "Pellix/Core/StringFunctions.h"

namespace Pellix
{
namespace SkinEngine
{

namespace
{
const char* TextOf(const char* id)
{
	return id != nullptr ? id : "";
}
} // namespace

void CSkinModelExposure::AddId(const char* id)
{
	if (Core::HasWildcard(id))
		m_Patterns.insert(id);
	else
		m_Ids.insert(TextOf(id));
}

bool CSkinModelExposure::IsExposed(const char* id) const
{
	const std::string text(TextOf(id));
	if (m_Ids.count(text) != 0)
		return true;
	for (const std::string& pattern : m_Patterns)
	{
		if (Core::MatchWildcard(text.c_str(), pattern.c_str(), true, '\0'))
			return true;
	}
	return false;
}

bool CSkinModelExposure::IsSubIdExposed(const char* id, const char* suffix) const
{
	return IsExposed((std::string(TextOf(id)) + suffix).c_str());
}

int CSkinModelExposure::GetParamFlags(const char* id) const
{
	int flags = IsExposed(id) ? 1 : 0;
	if (IsSubIdExposed(id, ".info"))
		flags |= 2;
	if (IsSubIdExposed(id, ".default"))
		flags |= 4;
	if (IsSubIdExposed(id, ".min"))
		flags |= 8;
	if (IsSubIdExposed(id, ".max"))
		flags |= 16;
	return flags;
}

int CSkinModelExposure::GetFlags(const char* id) const
{
	return IsExposed(id) ? 1 : 0;
}

int CSkinModelExposure::GetCurveFlags(const char* id) const
{
	int flags = IsExposed(id) ? 1 : 0;
	const bool x = IsSubIdExposed(id, ".x_info");
	const bool y = IsSubIdExposed(id, ".y_info");
	if (x || y)
		flags |= 2;
	return flags;
}

int CSkinModelExposure::GetSurfaceFlags(const char* id) const
{
	int flags = IsExposed(id) ? 1 : 0;
	if (IsSubIdExposed(id, ".x_info") || IsSubIdExposed(id, ".y_info") || IsSubIdExposed(id, ".z_info"))
		flags |= 2;
	return flags;
}

} // namespace SkinEngine
} // namespace Pellix
