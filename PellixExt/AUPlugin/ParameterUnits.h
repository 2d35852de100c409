// How a parameter description's unit and value labels are shown to a host: the unit code, the unit
// name and the names of a switch's values.
#pragma once

#include "Pellix/DataModel/Objects/IParamInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace PellixExt
{
namespace AUPlugin
{

// The names of a switch's two values ("Off", "On"), from its description's enumeration; empty for
// every other parameter.
std::vector<std::string> GetSwitchLabels(const Pellix::DataModel::Objects::IConstParamInfo& info);

// The unit code a host knows for the description's unit ("dB", "Hz", "%", "Oct"); a switch with
// labels is indexed, one without is a boolean; another unit is custom, no unit generic.
uint32_t GetParameterUnit(const Pellix::DataModel::Objects::IConstParamInfo& info);

// The description's unit, or a switch's labels joined by '/' ("Off/On"); empty when it has neither.
std::string GetParameterUnitName(const Pellix::DataModel::Objects::IConstParamInfo& info);

// "major.minor.bugfix" (each part from 0, the last two below 256) as the host's version number
// 0xMMMMmmbb; 0 when the text is not such a version.
int32_t EncodeVersion(const char* text);

} // namespace AUPlugin
} // namespace PellixExt
