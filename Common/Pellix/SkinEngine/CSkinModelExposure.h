// The exposure of one skin model: exact ids and wildcard patterns, only ever added to.
#pragma once

#include "Pellix/SkinEngine/ISkinModelExposure.h"

#include <set>
#include <string>
#include <unordered_set>

namespace Pellix
{
namespace SkinEngine
{

class CSkinModelExposure : public virtual ISkinModelExposure
{
public:
	void AddId(const char* id) override;
	int GetParamFlags(const char* id) const override;
	int GetFlags(const char* id) const override;
	int GetCurveFlags(const char* id) const override;
	int GetSurfaceFlags(const char* id) const override;
	bool IsExposed(const char* id) const override;

private:
	bool IsSubIdExposed(const char* id, const char* suffix) const;

	std::unordered_set<std::string> m_Ids;
	std::set<std::string> m_Patterns;
};

} // namespace SkinEngine
} // namespace Pellix
