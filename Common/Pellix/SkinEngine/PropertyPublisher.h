// Publishing one property of what a skin element builds (a widget, a layout cell, a viewer, a 3-D
// object, the skin window) as a parameter of the skin model, so that the skin's links, texts and
// formulas can read it and, for most, drive it. The property is a value wrapper over the target's
// getter (and setter); it is published under the element's id, ".", the element's prefix and the
// property's name, and only when the skin refers to that id. The rows of the catalogue
// (LayoutPropertyPublishers.h, WidgetPropertyPublishers.h, PainterPropertyPublishers.h,
// WindowPropertyPublishers.h, View3DPropertyPublishers.h) say what each property is; the steps are
// here.
#pragma once

#include "Pellix/Containers/INamedAttributes.h"
#include "Pellix/Core/CCharString.h"
#include "Pellix/DataModel/Objects/CParamInfo.h"
#include "Pellix/DataModel/Objects/CStringInfo.h"
#include "Pellix/DataModel/TCaptureValueWrapper.h"
#include "Pellix/SkinEngine/ISkinModel.h"
#include "Pellix/SkinEngine/ISkinModelExposure.h"

#include <memory>
#include <type_traits>
#include <utility>

namespace Pellix
{
namespace SkinEngine
{

// Where an element publishes: the model that takes the wrappers over, the ids the skin refers to
// (the model factory's referenced ids), the element's "id" (null or empty: nothing is published)
// and its prefix (null: none).
struct SPublication
{
	ISkinModel* model;
	const ISkinModelExposure* referencedIds;
	const char* elementId;
	const char* prefix;
};

// The description a property is published with.
struct SPublishedParam
{
	static SPublishedParam Boolean(float maximum = 1.0f)
	{
		return SPublishedParam(DataModel::Objects::kParamTypeBoolean, 0.0f, maximum);
	}
	static SPublishedParam Integer(float minimum, float maximum)
	{
		return SPublishedParam(DataModel::Objects::kParamTypeInteger, minimum, maximum);
	}
	static SPublishedParam Real(float minimum, float maximum)
	{
		return SPublishedParam(DataModel::Objects::kParamTypeReal, minimum, maximum);
	}

	// The info's name; without one, the published id.
	SPublishedParam& Named(const char* text)
	{
		name = text;
		return *this;
	}
	// Values shown as the ";"-separated labels, the first one standing for the first value.
	SPublishedParam& Labels(const char* text, int first = 0)
	{
		labels = text;
		firstLabelValue = first;
		return *this;
	}
	// Values shown through the printf number format (template "{value}"). With neither labels nor a
	// format the info keeps the converter of a new real info ("%.2f"), whatever its type.
	SPublishedParam& Format(const char* text)
	{
		format = text;
		return *this;
	}
	// A fixed default; without one, the default is the property's value when it is published.
	SPublishedParam& Default(float value)
	{
		hasDefault = true;
		defaultValue = value;
		return *this;
	}

	int type;
	float minimum;
	float maximum;
	const char* name = nullptr;
	const char* labels = nullptr;
	int firstLabelValue = 0;
	const char* format = nullptr;
	bool hasDefault = false;
	float defaultValue = 0.0f;

private:
	SPublishedParam(int valueType, float minimumValue, float maximumValue)
	    : type(valueType), minimum(minimumValue), maximum(maximumValue)
	{
	}
};

// The registration mask of a published text: the object under its id, nothing else.
const int kPublishedTextFlags = 1;

// The wrapper kinds of the catalogue: a read/write property (Value is what the getter returns, Param
// what the setter takes: int for enumerations) and a read-only one.
template <class Target, typename Value, typename Param>
using TPropertyWrapper = DataModel::TCaptureValueWrapper<Target, DataModel::Objects::IConstParamInfo,
                                                         DataModel::Objects::CParamInfo, Value, Param>;
template <class Target, typename Value>
using TConstPropertyWrapper =
    DataModel::TConstCaptureValueWrapper<Target, DataModel::Objects::IConstParamInfo,
                                         DataModel::Objects::CParamInfo, Value>;

// A read-only text property (the getter returns const char*), described by a string info.
template <class Target>
using TConstTextPropertyWrapper =
    DataModel::TConstCaptureValueWrapper<Target, DataModel::Objects::IConstStringInfo,
                                         DataModel::Objects::CStringInfo, const char*>;

// The published id of the property and its reference flags; false (nothing to publish) when the
// element has no id or an empty one, or when the skin does not refer to the id.
bool FindPublishedId(const SPublication& where, const char* property, Core::CCharString& id, int& flags);
// A property with a fixed id (the skin window's); false when the skin does not refer to it.
bool FindPublishedId(const ISkinModelExposure& referencedIds, const char* fixedId, int& flags);
// The published id of a text property; false when the element has no id or an empty one, or when
// the skin does not refer to the id itself (a text has no info or limit entries to ask for).
bool FindPublishedTextId(const SPublication& where, const char* property, Core::CCharString& id);
// Gives the info the description: name, range, converter, default, then the type.
void DescribePublishedParam(DataModel::Objects::CParamInfo& info, const char* id,
                            const SPublishedParam& param, float defaultValue);
// An integer range read from two attributes (each the default when absent). A minimum above the
// maximum would give the info a range that no value fits: the two defaults are kept then.
void ReadPublishedRange(const Containers::IConstNamedAttributes& attributes, const char* minimumName,
                        const char* maximumName, int defaultMinimum, int defaultMaximum, float& minimum,
                        float& maximum);

// What the model refused it still owns (with flags other than 0) until it is cleared; by then the
// wrapper's target may be gone, and the skin model never disconnects an object it did not register.
// The refused wrapper lets go of its target and of the target's events at once.
template <class Wrapper> bool DisconnectIfRefused(bool registered, Wrapper* wrapper)
{
	if (!registered)
		wrapper->Disconnect();
	return registered;
}

// Describes the wrapper and hands it to the model (which owns it from then on, and deletes it at
// once when the flags are 0) under the id: a read/write wrapper as an editable parameter unless
// readOnly is set, a read-only one as a read-only parameter. The result is the model's; a refused
// wrapper is left disconnected.
template <class Wrapper>
bool AddPublishedParam(ISkinModel& model, const char* id, int flags, const SPublishedParam& param,
                       std::unique_ptr<Wrapper> wrapper, bool readOnly = false)
{
	DescribePublishedParam(wrapper->GetEditableInfo(), id, param,
	                       param.hasDefault ? param.defaultValue : wrapper->GetValue());
	Wrapper* added = wrapper.release();
	if constexpr (std::is_base_of<ISkinModel::ICaptureParamWrapper, Wrapper>::value)
	{
		if (!readOnly)
			return DisconnectIfRefused(model.AddParamWrapper(id, added, flags, 1), added);
	}
	return DisconnectIfRefused(model.AddConstParamWrapper(id, added, flags, 1), added);
}

// Steps of one row: the id, then the wrapper built from the arguments of its constructor, described
// and added. Nothing is built for an id that is not published.
template <class Wrapper, class... Arguments>
bool PublishProperty(const SPublication& where, const char* property, const SPublishedParam& param,
                     Arguments&&... arguments)
{
	Core::CCharString id;
	int flags = 0;
	if (!FindPublishedId(where, property, id, flags))
		return true;
	return AddPublishedParam(*where.model, id.GetString(), flags, param,
	                         std::unique_ptr<Wrapper>(new Wrapper(std::forward<Arguments>(arguments)...)));
}

// Steps of a text row: the id, then a read-only text over the target's getter (any callable taking
// the target and returning const char*), named after the id, its default the text the target holds
// now, added as a read-only string that registers the object itself (texts have no other parts).
// Nothing is built for an id that is not published.
template <class Target, class Getter>
bool PublishTextProperty(const SPublication& where, const char* property, Target& target, Getter getter)
{
	Core::CCharString id;
	if (!FindPublishedTextId(where, property, id))
		return true;
	typedef TConstTextPropertyWrapper<Target> TWrapper;
	std::unique_ptr<TWrapper> wrapper(new TWrapper(&target, std::move(getter), nullptr, nullptr, nullptr));
	DataModel::Objects::CStringInfo described;
	described.SetName(id.GetString());
	described.SetDefaultValue(wrapper->GetValue());
	wrapper->GetEditableInfo().CopyFrom(described);
	TWrapper* added = wrapper.release();
	return DisconnectIfRefused(
	    where.model->AddConstStringWrapper(id.GetString(), added, kPublishedTextFlags, 1), added);
}

} // namespace SkinEngine
} // namespace Pellix
