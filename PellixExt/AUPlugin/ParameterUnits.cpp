/*
 * Derives what a host is told about a parameter from its description. Switch labels come from
 * running an enumeration converter on the minimum and the maximum. Both the unit code and the unit
 * name fall back on those labels when the description has no unit. EncodeVersion separately packs
 * dotted version text into a single integer.
 */
#include "PellixExt/AUPlugin/ParameterUnits.h"

#include "Pellix/DataModel/Objects/CEnumToText.h"

#include "StandIn/AudioUnit/AUTypes.h"

#include <charconv>
#include <cstring>
#include <memory>

namespace PellixExt
{
namespace AUPlugin
{

using Pellix::DataModel::Objects::IConstParamInfo;

std::vector<std::string> GetSwitchLabels(const IConstParamInfo& info)
{
	std::vector<std::string> labels;
	// Only an enumeration names values; a number format would only repeat them.
	const auto* converter = dynamic_cast<const Pellix::DataModel::Objects::CEnumToText*>(info.GetValueToText());
	if (info.GetType() != Pellix::DataModel::Objects::kParamTypeBoolean || converter == nullptr)
		return labels;
	for (float value : {info.GetMin(), info.GetMax()})
	{
		char* text = nullptr;
		converter->ToText(text, value);
		// The converter's allocated text is freed after it is copied into the label; a null result
		// becomes an empty label.
		const std::unique_ptr<char[]> owned(text);
		labels.push_back(text != nullptr ? text : "");
	}
	return labels;
}

uint32_t GetParameterUnit(const IConstParamInfo& info)
{
	const char* unit = info.GetUnit();
	if (unit == nullptr || *unit == '\0')
	{
		if (info.GetType() != Pellix::DataModel::Objects::kParamTypeBoolean)
			return kParameterUnitGeneric;
		return GetSwitchLabels(info).empty() ? kParameterUnitBoolean : kParameterUnitIndexed;
	}
	const struct
	{
		const char* m_Text;
		uint32_t m_Unit;
	} known[] = {{"dB", kParameterUnitDecibels},
	             {"Hz", kParameterUnitHertz},
	             {"%", kParameterUnitPercent},
	             {"Oct", kParameterUnitOctaves}};
	for (const auto& entry : known)
	{
		// The match is exact and case-sensitive: "db" or "hz" falls through to the custom unit.
		if (std::strcmp(unit, entry.m_Text) == 0)
			return entry.m_Unit;
	}
	return kParameterUnitCustomUnit;
}

std::string GetParameterUnitName(const IConstParamInfo& info)
{
	const char* unit = info.GetUnit();
	if (unit != nullptr && *unit != '\0')
		return unit;
	std::string joined;
	for (const std::string& label : GetSwitchLabels(info))
		joined += (joined.empty() ? "" : "/") + label;
	return joined;
}

int32_t EncodeVersion(const char* text)
{
	if (text == nullptr)
		return 0;
	const char* position = text;
	const char* const end = text + std::strlen(text);
	unsigned parts[3] = {0, 0, 0};
	// Up to three numbers; the text may stop after one or two, and the missing parts stay 0, so
	// "2.1" gives 0x020100.
	for (int i = 0; i < 3; ++i)
	{
		const auto parsed = std::from_chars(position, end, parts[i]);
		if (parsed.ec != std::errc())
			return 0;
		position = parsed.ptr;
		if (position == end)
			break;
		if (*position != '.' || i == 2)
			return 0;
		++position;
	}
	// The major part is capped at 0x7FFF so that the shifted value stays positive in int32_t;
	// "1.2.3" gives 0x00010203.
	if (position != end || parts[0] > 0x7FFF || parts[1] > 0xFF || parts[2] > 0xFF)
		return 0;
	return static_cast<int32_t>(parts[0] << 16 | parts[1] << 8 | parts[2]);
}

} // namespace AUPlugin
} // namespace PellixExt
