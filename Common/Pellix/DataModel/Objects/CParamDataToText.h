// Value text that can also show the description of the parameter: "{name}", "{unit}", "{min}",
// "{max}", "{default}", "{comment}" and "{text_value}" besides "{value}".
#pragma once

#include "Pellix/DataModel/Objects/CParamInfo.h"
#include "Pellix/DataModel/Objects/CParamValueToText.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

class CParamDataToText : public CParamValueToText
{
public:
	explicit CParamDataToText(const char* format = "%.1f", bool useSIPrefix = false,
	                          const char* textTemplate = "{text_value} {unit}");
	// The copy starts with a default description until its owner sets one.
	CParamDataToText(const CParamDataToText& other);

	IParamValueToText* Clone() const override;

	// Copies the description (it is not followed afterwards) and notifies the changed event.
	void SetParamInfo(const IConstParamInfo& info);
	const CParamInfo& GetParamInfo() const { return m_ParamInfo; }

protected:
	bool ExpandPlaceholder(Core::CCharString& out, const Core::CCharString& name, float value) const override;

private:
	CParamInfo m_ParamInfo;
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
