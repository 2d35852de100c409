/*
 * Implements the non-template steps of publishing: forming the id from the element's id, ".", the
 * prefix and the property. It then asks the referenced ids whether and how the skin uses that id,
 * fills a param info from an SPublishedParam, and reads an integer range from attributes.
 * PublishProperty calls FindPublishedId before building any wrapper. AddPublishedParam then
 * describes the wrapper's info through DescribePublishedParam.
 */
#include "Pellix/SkinEngine/PropertyPublisher.h"

#include "Pellix/Containers/NamedAttributesFunctions.h"
#include "Pellix/DataModel/Objects/CEnumToText.h"
#include "Pellix/DataModel/Objects/CParamValueToText.h"

namespace Pellix
{
namespace SkinEngine
{

namespace
{
// The element's id, ".", the prefix and the property; false when the element has no id.
bool FormPublishedId(const SPublication& where, const char* property, Core::CCharString& id)
{
	// Example: id "knob", prefix "cap_" and property "visible" give "knob.cap_visible".
	if (where.elementId == nullptr || where.elementId[0] == '\0')
		return false;
	id.Assign(where.elementId);
	id.Append(".");
	if (where.prefix != nullptr)
		id.Append(where.prefix);
	id.Append(property);
	return true;
}
} // namespace

bool FindPublishedId(const SPublication& where, const char* property, Core::CCharString& id, int& flags)
{
	// The id is looked up only once it has been formed. referencedIds is dereferenced unchecked,
	// so it must be set whenever the element has an id.
	return FormPublishedId(where, property, id) &&
	       FindPublishedId(*where.referencedIds, id.GetString(), flags);
}

bool FindPublishedTextId(const SPublication& where, const char* property, Core::CCharString& id)
{
	// Texts are tested only with IsExposed on the id itself, without flags.
	return FormPublishedId(where, property, id) && where.referencedIds->IsExposed(id.GetString());
}

bool FindPublishedId(const ISkinModelExposure& referencedIds, const char* fixedId, int& flags)
{
	// Any nonzero flags count as a reference. The same flags are then passed on to the model when
	// the wrapper is added.
	flags = referencedIds.GetParamFlags(fixedId);
	return flags != 0;
}

void DescribePublishedParam(DataModel::Objects::CParamInfo& info, const char* id,
                            const SPublishedParam& param, float defaultValue)
{
	// Built on a new real info, the type set last: an integer property without a converter of its
	// own keeps the real one.
	DataModel::Objects::CParamInfo described;
	described.SetName(param.name != nullptr ? param.name : id);
	described.SetMin(param.minimum);
	described.SetMax(param.maximum);
	// Labels win over a format when both are set.
	if (param.labels != nullptr)
		described.SetValueToText(new DataModel::Objects::CEnumToText(param.labels, param.firstLabelValue),
		                         true);
	else if (param.format != nullptr)
		described.SetValueToText(new DataModel::Objects::CParamValueToText(param.format, false, "{value}"),
		                         true);
	described.SetDefault(defaultValue);
	described.SetType(param.type);
	// The wrapper's info is overwritten with the complete description in one step.
	info.CopyFrom(described);
}

void ReadPublishedRange(const Containers::IConstNamedAttributes& attributes, const char* minimumName,
                        const char* maximumName, int defaultMinimum, int defaultMaximum, float& minimum,
                        float& maximum)
{
	const int low = Containers::GetIntAttribute(attributes, minimumName, defaultMinimum);
	const int high = Containers::GetIntAttribute(attributes, maximumName, defaultMaximum);
	// Either bad bound resets both. Example: min 30 and max 10 give the two defaults, not 30 to
	// the default maximum.
	const bool ordered = low <= high;
	minimum = static_cast<float>(ordered ? low : defaultMinimum);
	maximum = static_cast<float>(ordered ? high : defaultMaximum);
}

} // namespace SkinEngine
} // namespace Pellix
