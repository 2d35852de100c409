// Options of model objects (enabled, reverse, refresh time, collection counts, the model's "alive")
// published as parameters of the skin model, each only when the skin refers to its name.
#include "Pellix/SkinEngine/CSkinModelFactory.h"

#include "Pellix/Containers/NamedAttributesFunctions.h"
#include "Pellix/DataModel/Objects/CEnumToText.h"
#include "Pellix/DataModel/TCaptureValueWrapper.h"
#include "Pellix/SkinEngine/AttributeReaders.h"
#include "Pellix/SkinEngine/CSkinCollection.h"

#include <string>

namespace Pellix
{
namespace SkinEngine
{

using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;

namespace
{
// Publishes a read-write value of Target to the model through a getter and a setter lambda,
// described by a CParamInfo whose value type is Value; the readers below also pass the target's
// change event where it has one.
template <class Target, typename Value>
using TOption =
    DataModel::TCaptureValueWrapper<Target, IConstParamInfo, CParamInfo, Value, Value, Core::CEventProvider>;
// Read-only counterpart of TOption: only a getter is given, so the published value can be read and
// followed but not set through the model.
template <class Target, typename Value>
using TConstOption =
    DataModel::TConstCaptureValueWrapper<Target, IConstParamInfo, CParamInfo, Value, Core::CEventProvider>;

// Upper bound of a FOREACH count option, 2 to the 31st power; the largest int has no exact float
// form, and as a float it rounds to this same value.
const float kLargestCount = 2147483648.0f;
// Upper bound, in milliseconds, of a published refresh time, so the range runs from 0 to 1000
// seconds.
const int kLargestRefreshTime = 1000000;

// The info of an option, its fields set in a fixed order on a real-valued info: an integer option
// therefore keeps the real-value converter.
CParamInfo MakeOptionInfo(const char* name, float minimum, const char* unit, float maximum,
                          const char* labels, float defaultValue, int type)
{
	// Min and max are set around the optional unit, and the default comes after the range it must
	// fit in; the type is set last, as the comment above says.
	CParamInfo info;
	info.SetName(name);
	info.SetMin(minimum);
	// A null unit leaves the info's unit as it was.
	if (unit != nullptr)
		info.SetUnit(unit);
	info.SetMax(maximum);
	// Labels are separated by ';' and numbered from 0, so "disabled;enabled" shows 0 as disabled
	// and 1 as enabled.
	if (labels != nullptr)
		info.SetValueToText(new DataModel::Objects::CEnumToText(labels, 0), true);
	info.SetDefault(defaultValue);
	info.SetType(type);
	return info;
}

} // namespace

// Builds the option's full name, "<id>.<word>", into name and returns the flags that
// m_ReferencedIds holds for it; for example, id "meter" and word "enabled" give "meter.enabled". A
// missing or empty id returns 0 and leaves name untouched, so such an element never publishes
// options.
int CSkinModelFactory::GetOptionFlags(const IAttributes& attributes, const char* word,
                                      Core::CCharString& name) const
{
	const char* id = attributes.GetValue("id");
	if (id == nullptr || id[0] == '\0')
		return 0;
	name.Assign(id);
	name.Append(".");
	name.Append(word);
	return m_ReferencedIds->GetParamFlags(name.GetString());
}

bool CSkinModelFactory::ReadEnabledOption(Core::IEnable& target, const IAttributes& attributes,
                                          const char* prefix)
{
	// The prefixed word is both the attribute read here and the part of the option name after the
	// id.
	const std::string word = PrefixedName(prefix, "enabled");
	// Only a value equal to "false" disables the target, so the target is enabled unless the skin
	// says otherwise; this is applied whether or not the option is later published.
	target.Enable(!Containers::IsAttributeEqual(attributes, word.c_str(), "false"));
	Core::CCharString name;
	const int flags = GetOptionFlags(attributes, word.c_str(), name);
	// Zero flags means the skin never refers to this option: nothing is published, and that counts
	// as success.
	if (flags == 0)
		return true;
	// Reads and writes go straight to the target, and the target's enabled-changed event is handed
	// over so the parameter can follow changes made elsewhere.
	TOption<Core::IEnable, bool>* option = new TOption<Core::IEnable, bool>(
	    &target, [](Core::IEnable& t) { return t.IsEnabled(); },
	    [](Core::IEnable& t, bool v) { t.Enable(v); }, nullptr, nullptr, &target.GetEnabledChangedEvent(),
	    nullptr, nullptr);
	// A boolean range of 0 to 1 whose default is the state just read from the skin, so the default
	// reflects the skin's enabled attribute.
	option->GetEditableInfo().CopyFrom(MakeOptionInfo(name.GetString(), 0.0f, nullptr, 1.0f,
	                                                  "disabled;enabled", target.IsEnabled() ? 1.0f : 0.0f,
	                                                  DataModel::Objects::kParamTypeBoolean));
	// The method's result is whether the model accepted the wrapper under the full name.
	return m_Model->AddParamWrapper(name.GetString(), option, flags, 1);
}

bool CSkinModelFactory::ReadReverseOption(DataModel::IReverse& target, const IAttributes& attributes,
                                          const char* prefix)
{
	const std::string word = PrefixedName(prefix, "reverse");
	// Unlike enabled, reverse is off unless the attribute equals "true".
	target.SetReverse(Containers::IsAttributeEqual(attributes, word.c_str(), "true"));
	Core::CCharString name;
	const int flags = GetOptionFlags(attributes, word.c_str(), name);
	if (flags == 0)
		return true;
	// Same pattern as the enabled option, following the target's reverse-changed event.
	TOption<DataModel::IReverse, bool>* option = new TOption<DataModel::IReverse, bool>(
	    &target, [](DataModel::IReverse& t) { return t.IsReverse(); },
	    [](DataModel::IReverse& t, bool v) { t.SetReverse(v); }, nullptr, nullptr,
	    &target.GetReverseChangedEvent(), nullptr, nullptr);
	option->GetEditableInfo().CopyFrom(MakeOptionInfo(name.GetString(), 0.0f, nullptr, 1.0f, "normal;reverse",
	                                                  target.IsReverse() ? 1.0f : 0.0f,
	                                                  DataModel::Objects::kParamTypeBoolean));
	return m_Model->AddParamWrapper(name.GetString(), option, flags, 1);
}

bool CSkinModelFactory::ReadRefreshTimeOption(Core::IRefreshTime& target, const IAttributes& attributes,
                                              const char* word)
{
	// A null word falls back on the model-wide attribute name.
	if (word == nullptr)
		word = "refresh_time_ms";
	const int current = target.GetRefreshTime();
	// The current period is also the fallback when the attribute is missing.
	const int period = Containers::GetIntAttribute(attributes, word, current);
	// A period of 0 or below would ask a timer to run without pause: the current one stays.
	target.SetRefreshTime(period > 0 ? period : current);
	Core::CCharString name;
	const int flags = GetOptionFlags(attributes, word, name);
	if (flags == 0)
		return true;
	// No change event is passed here, unlike the enabled and reverse options.
	TOption<Core::IRefreshTime, int>* option = new TOption<Core::IRefreshTime, int>(
	    &target, [](Core::IRefreshTime& t) { return t.GetRefreshTime(); },
	    [](Core::IRefreshTime& t, int v) { t.SetRefreshTime(v); }, nullptr, nullptr, nullptr, nullptr,
	    nullptr);
	// The default is the period from before the attribute was read: if the target had 50 and the
	// skin says 200, the target runs at 200 while the option's default stays 50.
	option->GetEditableInfo().CopyFrom(
	    MakeOptionInfo(name.GetString(), 0.0f, "ms", static_cast<float>(kLargestRefreshTime), nullptr,
	                   static_cast<float>(current), DataModel::Objects::kParamTypeInteger));
	return m_Model->AddParamWrapper(name.GetString(), option, flags, 1);
}

// Called from BeginCollection with the count already clamped into minCount..maxCount; publishes
// the collection's count as a writable integer over that same range.
bool CSkinModelFactory::PublishCollectionCount(CSkinCollection& collection, const IAttributes& attributes,
                                               int minCount, int maxCount, int count)
{
	Core::CCharString name;
	const int flags = GetOptionFlags(attributes, "count", name);
	if (flags == 0)
		return true;
	// The collection is bound through its ICount interface, so the lambdas call GetCount and
	// SetCount on it.
	Containers::ICount& target = collection;
	TOption<Containers::ICount, int>* option = new TOption<Containers::ICount, int>(
	    &target, [](Containers::ICount& t) { return t.GetCount(); },
	    [](Containers::ICount& t, int v) { t.SetCount(v); }, nullptr, nullptr,
	    &collection.GetItemsChangedEventProvider(), nullptr, nullptr);
	// For example, min_count 1, max_count 8 and count 3 give a range of 1 to 8 with a default of
	// 3.
	option->GetEditableInfo().CopyFrom(
	    MakeOptionInfo(name.GetString(), static_cast<float>(minCount), nullptr, static_cast<float>(maxCount),
	                   nullptr, static_cast<float>(count), DataModel::Objects::kParamTypeInteger));
	return m_Model->AddParamWrapper(name.GetString(), option, flags, 1);
}

// Unlike GetOptionFlags, this builds the name without checking the id, so a FOREACH without an id
// is looked up as ".count".
bool CSkinModelFactory::PublishForEachCount(CForEachSkinCollection& collection, const IAttributes& attributes)
{
	// Named after the id even when there is none.
	const char* id = attributes.GetValue("id");
	Core::CCharString name(id != nullptr ? id : "");
	name.Append(".count");
	// No flags means no reference to the count, and nothing is published.
	const int flags = m_ReferencedIds->GetParamFlags(name.GetString());
	if (flags == 0)
		return true;
	const Containers::IConstCount& target = collection;
	// Read-only, with no setter, and following the collection's items-changed event.
	TConstOption<const Containers::IConstCount, int>* option =
	    new TConstOption<const Containers::IConstCount, int>(
	        &target, [](const Containers::IConstCount& t) { return t.GetCount(); },
	        &collection.GetItemsChangedEventProvider(), nullptr, nullptr);
	// The range runs from 0 to kLargestCount, and the default is the count at publishing time.
	option->GetEditableInfo().CopyFrom(MakeOptionInfo(name.GetString(), 0.0f, nullptr, kLargestCount, nullptr,
	                                                  static_cast<float>(collection.GetCount()),
	                                                  DataModel::Objects::kParamTypeInteger));
	return m_Model->AddConstParamWrapper(name.GetString(), option, flags, 1);
}

// Publishes the model's enabled state as "alive", but only when there is no target model and the
// skin refers to "alive".
void CSkinModelFactory::PublishAlive()
{
	if (m_TargetModel != nullptr || m_ReferencedIds->GetParamFlags("alive") == 0)
		return;
	// The wrapper reads the model's own enabled state and follows its enabled-changed event.
	const Core::IConstEnable& target = *m_Model;
	TConstOption<const Core::IConstEnable, bool>* option = new TConstOption<const Core::IConstEnable, bool>(
	    &target, [](const Core::IConstEnable& t) { return t.IsEnabled(); }, &target.GetEnabledChangedEvent(),
	    nullptr, nullptr);
	// Labels number from 0, so 0 reads "asleep" and 1 reads "alive"; the default is asleep.
	option->GetEditableInfo().CopyFrom(MakeOptionInfo("alive", 0.0f, nullptr, 1.0f, "asleep;alive", 0.0f,
	                                                  DataModel::Objects::kParamTypeBoolean));
	// Registered with fixed flags instead of the referenced ones, and the result is not checked.
	m_Model->AddConstParamWrapper("alive", option, 7, 1);
}

} // namespace SkinEngine
} // namespace Pellix
