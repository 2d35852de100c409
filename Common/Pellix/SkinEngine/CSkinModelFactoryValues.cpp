// The MODEL root and value elements, the collection elements' begin and the shared attribute readers.
#include "Pellix/SkinEngine/CSkinModelFactory.h"

#include "Pellix/Containers/NamedAttributesFunctions.h"
#include "Pellix/Core/CCharStringTokenizer.h"
#include "Pellix/CoreUtilities/TDestroyAdapter.h"
#include "Pellix/DataModel/Objects/CCaptureCurve.h"
#include "Pellix/DataModel/Objects/CCaptureCurveValueParam.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/DataModel/Objects/CCaptureString.h"
#include "Pellix/DataModel/Objects/CCaptureSurfaceValueParam.h"
#include "Pellix/DataModel/Objects/CEnumToText.h"
#include "Pellix/DataModel/Objects/CParamTextEnumValueBuilderString.h"
#include "Pellix/Math/CConstantFunction.h"
#include "Pellix/Math/TFunctionsOperation.h"
#include "Pellix/SkinEngine/AttributeReaders.h"
#include "Pellix/SkinEngine/CSkinCollection.h"
#include "Pellix/SkinEngine/CSkinParser.h"
#include "Pellix/SkinEngine/FindDynamicObject.h"
#include "Pellix/SkinEngine/TConnectCommand.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

namespace Pellix
{
namespace SkinEngine
{

using DataModel::Objects::CParamInfo;

namespace
{
// A FOREACH source: when the source collection leaves the model (it lives in an item of another
// collection), the FOREACH stops following it before it is destroyed.
class CForEachSourceCommand
    : public TConnectByRefWithIdCommand<CForEachSkinCollection, DataModel::IConstCollection>
{
public:
	using TConnectByRefWithIdCommand::TConnectByRefWithIdCommand;

protected:
	// Builds the command that runs when a source collection leaves the model: it detaches that
	// source from this FOREACH. Only pointers are kept, so the FOREACH must still exist when the
	// command executes.
	Core::ICommand* MakeUnbind(DataModel::IConstCollection& source) override
	{
		CForEachSkinCollection* target = m_Target;
		const DataModel::IConstCollection* gone = &source;
		return new CUnbindSource(target, gone);
	}

private:
	// Holds the FOREACH and the leaving source until Execute hands the source to RemoveCollection.
	class CUnbindSource : public Core::ICommand
	{
	public:
		CUnbindSource(CForEachSkinCollection* target, const DataModel::IConstCollection* source)
		    : m_Target(target), m_Source(source)
		{
		}
		// Dereferences m_Target, so it depends on the FOREACH outliving the command.
		void Execute() override { m_Target->RemoveCollection(m_Source); }

	private:
		CForEachSkinCollection* m_Target;
		const DataModel::IConstCollection* m_Source;
	};
};
} // namespace

// Root ---------------------------------------------------------------------------------------------

bool CSkinModelFactory::BeginModel(const IAttributes& attributes)
{
	// A model-wide period; -1 when missing, so any value of 0 or below means no model-wide period.
	const int period = Containers::GetIntAttribute(attributes, "refresh_time_ms", -1);
	ISkinDynamicObjectsDictionary& objects = m_Model->GetObjects();
	// The object and id iterators are walked in step, so each id belongs to the entry at the same
	// position; the loop ends only on the entries' end.
	std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject>> entries(objects.CreateIterator());
	std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(objects.CreateIdIterator());
	for (entries->First(), ids->First(); !entries->IsEnd(); entries->Next(), ids->Next())
	{
		// Objects without a refresh time are skipped; their ids still advance with the entries.
		Core::IRefreshTime* refresh = QueryDynamicInterface<Core::IRefreshTime>(entries->GetCurrent());
		if (refresh == nullptr)
			continue;
		// A period of 0 or below would ask a timer to run without pause: the object keeps its own.
		const int own = Containers::GetIntAttribute(
		    attributes, (std::string(ids->GetValue()) + "_refresh_time").c_str(), -1);
		// A per-object "<id>_refresh_time" wins over refresh_time_ms. For id "clock",
		// refresh_time_ms=100 with clock_refresh_time=20 gives 20; only refresh_time_ms=100 gives
		// 100; neither leaves the object as it was.
		if (own > 0)
			refresh->SetRefreshTime(own);
		else if (period > 0)
			refresh->SetRefreshTime(period);
	}
	// The model takes its name from the id attribute, which may be missing.
	m_Model->SetName(attributes.GetValue("id"));
	// The alive option is published once the MODEL element has been read.
	PublishAlive();
	return true;
}

// Value elements ---------------------------------------------------------------------------------

bool CSkinModelFactory::BeginParam(const IAttributes& attributes)
{
	const char* id = attributes.GetValue("id");
	// An id is required, because it is both the parameter's name in the model and the name the
	// skin refers to.
	if (IsEmptyText(id))
	{
		AddMessage(0, "Cannot create parameter, id field is empty.");
		return false;
	}
	// Parameters the skin never refers to are not created at all, and that counts as success.
	const int flags = m_ReferencedIds->GetParamFlags(id);
	if (flags == 0)
		return true;
	DataModel::Objects::CCaptureParam* param = new DataModel::Objects::CCaptureParam();
	// The definition is read before the value is set, so the value starts at the default from the
	// attributes, which falls back on the info's own default when the attribute is missing.
	const bool result = ReadParamDefinition(param->GetParamInfo(), attributes, nullptr);
	param->SetValue(param->GetInfo().GetDefault());
	// When the model refuses the id, the element fails and no persistent or exposed flag is
	// recorded.
	if (!m_Model->AddCaptureParam(id, param, flags, 1))
		return false;
	ReadPersistentExposedFlags(id, attributes);
	// Returns false when ReadParamDefinition could not add an enumeration's label string.
	return result;
}

bool CSkinModelFactory::BeginCurve(const IAttributes& attributes)
{
	const char* id = attributes.GetValue("id");
	if (IsEmptyText(id))
	{
		AddMessage(0, "Cannot create curve, id field is empty.");
		return false;
	}
	// Curves are looked up with their own kind of flags, not parameter flags.
	const int flags = m_ReferencedIds->GetCurveFlags(id);
	if (flags == 0)
		return true;
	DataModel::Objects::CCaptureCurve* curve = new DataModel::Objects::CCaptureCurve();
	// Each axis is read with its own prefix ("x_type", "y_max", and so on); the reader is called
	// first in each expression, so both axes are read even if one fails.
	bool result = ReadParamDefinition(curve->GetInfo().GetXAxisInfo(), attributes, "x_");
	result = ReadParamDefinition(curve->GetInfo().GetYAxisInfo(), attributes, "y_") && result;
	// The curve starts as a constant function at the Y axis default.
	curve->SetValue(Math::CConstantFunction(curve->GetInfo().GetYAxisInfo().GetDefault()));
	// Unlike BeginParam, a refused id does not stop the persistent and exposed flags from being
	// recorded.
	result = m_Model->AddCurve(id, curve, flags, 1) && result;
	ReadPersistentExposedFlags(id, attributes);
	return result;
}

bool CSkinModelFactory::BeginString(const IAttributes& attributes)
{
	const char* id = attributes.GetValue("id");
	if (IsEmptyText(id))
	{
		AddMessage(0, "Cannot create string, id field is empty.");
		return false;
	}
	// Strings are looked up with the general flags, not parameter flags.
	const int flags = m_ReferencedIds->GetFlags(id);
	if (flags == 0)
		return true;
	DataModel::Objects::CCaptureString* text = new DataModel::Objects::CCaptureString();
	const char* defaultText = attributes.GetValue("default");
	// A missing default attribute gives an empty default text.
	text->GetInfo().SetDefaultValue(defaultText != nullptr ? defaultText : "");
	const bool result = ReadObjectInfo(text->GetInfo(), attributes, nullptr);
	text->SetValue(text->GetInfo().GetDefaultValue());
	// A STRING whose id is taken does not fail the element.
	m_Model->AddString(id, text, flags, 1);
	ReadPersistentExposedFlags(id, attributes);
	return result;
}

// Creates a read-only parameter that reads a curve at an X parameter's value. Both are connected
// later by id through queued link commands.
bool CSkinModelFactory::BeginCurveValueParam(const IAttributes& attributes)
{
	const char* id = attributes.GetValue("id");
	if (IsEmptyText(id))
	{
		AddMessage(0, "Cannot create curve, id field is empty.");
		return false;
	}
	const int flags = m_ReferencedIds->GetParamFlags(id);
	if (flags == 0)
		return true;
	typedef DataModel::Objects::CCaptureCurveValueParam CValue;
	// Starts with the model's placeholder curve and parameter, so the value can be read before its
	// links are made.
	CValue* value = new CValue(m_Model->GetMissingCurve(), m_Model->GetMissingParam());
	// The value is added before its link attributes are checked, so a missing curve_id or
	// x_param_id fails the element but leaves the value in the model.
	if (!m_Model->AddConstParamWrapper(id, value, flags, 1))
		return false;
	const char* curve = attributes.GetValue("curve_id");
	if (curve == nullptr)
	{
		AddMessage(0, "Cannot create curve, an id field is missing.");
		return false;
	}
	// Queued: the link command finds curve_id among m_Objects when it runs and passes that curve
	// to SetCurve.
	AddLinkCommand(new TConnectCommand<CValue, DataModel::IConstCaptureCurve>(m_Objects, value,
	                                                                          &CValue::SetCurve, curve));
	const char* x = attributes.GetValue("x_param_id");
	if (x == nullptr)
	{
		AddMessage(0, "Cannot create curve, an id field is missing.");
		return false;
	}
	// Same for the X parameter, through SetXParam.
	AddLinkCommand(
	    new TConnectCommand<CValue, DataModel::IConstCaptureParam>(m_Objects, value, &CValue::SetXParam, x));
	return true;
}

// Same as BeginCurveValueParam, but for a surface read at an X and a Y parameter, giving three
// link commands.
bool CSkinModelFactory::BeginSurfaceValueParam(const IAttributes& attributes)
{
	const char* id = attributes.GetValue("id");
	if (IsEmptyText(id))
	{
		AddMessage(0, "Cannot create surface, id field is empty.");
		return false;
	}
	const int flags = m_ReferencedIds->GetParamFlags(id);
	if (flags == 0)
		return true;
	typedef DataModel::Objects::CCaptureSurfaceValueParam CValue;
	// The same placeholder parameter serves as both X and Y until the links are made.
	CValue* value =
	    new CValue(m_Model->GetMissingSurface(), m_Model->GetMissingParam(), m_Model->GetMissingParam());
	if (!m_Model->AddConstParamWrapper(id, value, flags, 1))
		return false;
	const char* surface = attributes.GetValue("surface_id");
	if (surface == nullptr)
	{
		AddMessage(0, "Cannot create surface, an id field is missing.");
		return false;
	}
	// The surface link is queued before the X and Y attributes are checked.
	AddLinkCommand(new TConnectCommand<CValue, DataModel::IConstCaptureSurface>(
	    m_Objects, value, &CValue::SetSurface, surface));
	const char* x = attributes.GetValue("x_param_id");
	if (x == nullptr)
	{
		AddMessage(0, "Cannot create surface, an id field is missing.");
		return false;
	}
	AddLinkCommand(
	    new TConnectCommand<CValue, DataModel::IConstCaptureParam>(m_Objects, value, &CValue::SetXParam, x));
	const char* y = attributes.GetValue("y_param_id");
	if (y == nullptr)
	{
		AddMessage(0, "Cannot create surface, an id field is missing.");
		return false;
	}
	// The Y parameter is linked through SetYParam.
	AddLinkCommand(
	    new TConnectCommand<CValue, DataModel::IConstCaptureParam>(m_Objects, value, &CValue::SetYParam, y));
	return true;
}

bool CSkinModelFactory::BeginPersistentParams(const IAttributes& attributes)
{
	// param_ids takes precedence; object_ids is read only when param_ids is missing, and the whole
	// list text is passed on as it stands.
	const char* ids = attributes.GetValue("param_ids");
	if (ids == nullptr)
		ids = attributes.GetValue("object_ids");
	if (!IsEmptyText(ids))
		AddPersistentObjectId(ids);
	return true;
}

bool CSkinModelFactory::BeginExposedObjects(const IAttributes& attributes)
{
	const char* ids = attributes.GetValue("object_ids");
	// The list text is passed on whole, as in BeginPersistentParams.
	if (!IsEmptyText(ids))
		AddExposedObjectId(ids);
	return true;
}

// Collections ---------------------------------------------------------------------------------------

bool CSkinModelFactory::BeginCollection(const IAttributes& attributes)
{
	// Content recording starts before any check, so it begins even for an element that then fails.
	m_Parser->BeginContentRecording(nullptr);
	const char* id = attributes.GetValue("id");
	if (id == nullptr)
	{
		// No collection to attach the recorded content to: an earlier pending one must not get it.
		ResetPending();
		AddMessage(0, "Cannot create collection, id field is empty.");
		return false;
	}
	CSkinCollection* collection = new CSkinCollection(id);
	// Only one element is pending at a time: setting the collection clears any pending FOREACH.
	m_PendingCollection = collection;
	m_PendingForEach = nullptr;
	if (const char* itemName = attributes.GetValue("item_name"))
		collection->SetItemName(itemName);
	// An empty id still creates the collection, but it is kept as an owned object through a
	// destroy adapter and cannot be found by id.
	if (id[0] != '\0')
		m_Model->AddCollection(id, collection, 1);
	else
		m_Model->AddOwnedObject(new CoreUtilities::TDestroyAdapter<DataModel::ICollection>(collection));

	const int minCount = Containers::GetIntAttribute(attributes, "min_count", 0);
	const int maxCount = Containers::GetIntAttribute(attributes, "max_count", INT_MAX);
	// The count is forced into the range, with the max bound applied last. With min_count 2 and
	// max_count 5, a count of 9 gives 5 and a missing count (0) gives 2; with min 4 above max 3,
	// the result is 3.
	const int count =
	    std::min(std::max(Containers::GetIntAttribute(attributes, "count", 0), minCount), maxCount);
	collection->SetCountRange(minCount, maxCount);
	// The count option is published with the clamped count as its default.
	const bool result = PublishCollectionCount(*collection, attributes, minCount, maxCount, count);
	ReadPersistentExposedFlags(id, attributes);
	// The initial count is not set here: a queued command calls SetCount with it later.
	AddCollectionCountCommand(new Core::TArgCommandWrapper<Core::TArgCommand<CSkinCollection, int>>(
	    collection, &CSkinCollection::SetCount, count));
	return result;
}

bool CSkinModelFactory::BeginForEach(const IAttributes& attributes)
{
	m_Parser->BeginContentRecording(nullptr);
	// collection_id is required, but an empty one is accepted and leaves the FOREACH without
	// sources.
	const char* sources = attributes.GetValue("collection_id");
	if (sources == nullptr)
	{
		ResetPending();
		AddMessage(0, "Cannot create \"foreach\" collection, collection_id field is empty.");
		return false;
	}
	const char* id = attributes.GetValue("id");
	CForEachSkinCollection* collection = new CForEachSkinCollection(id);
	// Setting the FOREACH as pending clears any pending plain collection.
	m_PendingForEach = collection;
	m_PendingCollection = nullptr;
	if (const char* itemName = attributes.GetValue("item_name"))
		collection->SetItemName(itemName);
	// A FOREACH without an id is registered only through AddDisconnect, so it cannot be found by
	// id.
	if (!IsEmptyText(id))
		m_Model->AddConstCollection(id, collection, 1);
	else
		m_Model->AddDisconnect(collection, 1);
	const bool result = PublishForEachCount(*collection, attributes);
	// The sources are separated by ';'. For example, "a;b" queues two pre-link commands, each
	// connecting one source by id through AddCollection and detaching it again if that source
	// leaves the model.
	if (sources[0] != '\0')
	{
		const Core::CCharString list(sources);
		Core::CCharStringTokenizer pieces(list, ';');
		for (pieces.First(); !pieces.IsEnd(); pieces.Next())
			AddPreLinkCommand(new CForEachSourceCommand(m_Objects, collection,
			                                            &CForEachSkinCollection::AddCollection,
			                                            pieces.GetToken().GetString()));
	}
	return result;
}

// Readers ------------------------------------------------------------------------------------------

bool CSkinModelFactory::ReadParamDefinition(CParamInfo& info, const IAttributes& attributes,
                                            const char* prefix)
{
	// Only "boolean", "integer" and "enumeration" are recognized; a missing or unknown type reads
	// as real, and an enumeration is stored as an integer.
	const std::string typeName = PrefixedName(prefix, "type");
	const char* type = attributes.GetValue(typeName.c_str());
	if (type != nullptr && std::strcmp(type, "boolean") == 0)
		info.SetType(DataModel::Objects::kParamTypeBoolean);
	else if (type != nullptr && (std::strcmp(type, "integer") == 0 || std::strcmp(type, "enumeration") == 0))
		info.SetType(DataModel::Objects::kParamTypeInteger);
	else
		info.SetType(DataModel::Objects::kParamTypeReal);
	// Boolean and trigger types get a 0 to 1 range before the attributes are read, so an explicit
	// min or max can still override it.
	if (info.GetType() == DataModel::Objects::kParamTypeBoolean ||
	    info.GetType() == DataModel::Objects::kParamTypeTrigger)
	{
		info.SetMin(0.0f);
		info.SetMax(1.0f);
	}

	const std::string maxName = PrefixedName(prefix, "max");
	// Recorded before reading, so that an enumeration can later warn only when the skin gave its
	// own max.
	const bool hasMax = attributes.GetValue(maxName.c_str()) != nullptr;
	// Max is read before min, and each falls back on the info's current value when its attribute
	// is missing.
	info.SetMax(Containers::GetFloatAttribute(attributes, maxName.c_str(), info.GetMax()));
	info.SetMin(
	    Containers::GetFloatAttribute(attributes, PrefixedName(prefix, "min").c_str(), info.GetMin()));
	info.SetDefault(Containers::GetFloatAttribute(attributes, PrefixedName(prefix, "default").c_str(),
	                                              info.GetDefault()));
	// A missing unit attribute passes null to SetUnit.
	info.SetUnit(attributes.GetValue(PrefixedName(prefix, "unit").c_str()));
	bool result = ReadObjectInfo(info, attributes, prefix);

	const char* labels = attributes.GetValue(PrefixedName(prefix, "enum_values").c_str());
	if (type != nullptr && std::strcmp(type, "enumeration") == 0 && labels != nullptr)
	{
		// The number of labels is the number of separators plus one, so max becomes min plus the
		// separators. For "low;mid;high" with min 0, max becomes 2; a skin max of 3 gets the
		// warning, and max is 2 anyway.
		const int separators = static_cast<int>(std::count(labels, labels + std::strlen(labels), ';'));
		if (hasMax && info.GetMax() - info.GetMin() != static_cast<float>(separators))
			AddMessage(
			    1, "the number of values in the enumeration list is different from specified min/max range");
		info.SetMax(info.GetMin() + static_cast<float>(separators));
		const char* id = attributes.GetValue("id");
		if (!IsEmptyText(id))
		{
			DataModel::Objects::CParamTextEnumValueBuilderString* text =
			    new DataModel::Objects::CParamTextEnumValueBuilderString(info);
			text->SetValue(labels);
			text->GetInfo().SetName("Enum Values");
			// The labels are stored as a model string named id, then prefix, then ".enum_values":
			// id "mode" with no prefix gives "mode.enum_values", and a curve "eq" with prefix "x_"
			// gives "eqx_.enum_values".
			const std::string textId = std::string(id) + (prefix != nullptr ? prefix : "") + ".enum_values";
			result = m_Model->AddString(textId.c_str(), text, 7, 1) && result;
		}
		else
		{
			// The labels' string would be destroyed here while the info kept borrowing its converter:
			// the info gets labels of its own instead.
			info.SetValueToText(new DataModel::Objects::CEnumToText(labels, static_cast<int>(info.GetMin())),
			                    true);
		}
	}
	return result;
}

bool CSkinModelFactory::ReadObjectInfo(DataModel::IObjectInfo& info, const IAttributes& attributes,
                                       const char* prefix)
{
	// A missing name or comment passes null to the info.
	info.SetName(attributes.GetValue(PrefixedName(prefix, "name").c_str()));
	info.SetComment(attributes.GetValue(PrefixedName(prefix, "comment").c_str()));
	return true;
}

bool CSkinModelFactory::IsValidValueFormat(const char* format)
{
	// [-+ 0#]*[0-9]{0,2}(\.[0-9]{0,2})? and nothing else: the text becomes part of a printf format.
	if (format == nullptr)
		return false;
	const char* c = format;
	while (*c != '\0' && std::strchr("-+ 0#", *c) != nullptr)
		++c;
	int digits = 0;
	// The loop stops after reading a third digit, so three or more digits fail the check below.
	// For example, "+08.2" passes and "123" fails.
	while (*c >= '0' && *c <= '9' && digits <= 2)
		++c, ++digits;
	if (digits > 2)
		return false;
	if (*c == '.')
	{
		++c;
		digits = 0;
		while (*c >= '0' && *c <= '9' && digits <= 2)
			++c, ++digits;
		if (digits > 2)
			return false;
	}
	// Any character left over, such as a letter or a second '.', rejects the format.
	return *c == '\0';
}

bool CSkinModelFactory::ReadValueFormat(DataModel::Objects::CParamValueToText& converter,
                                        const IAttributes& attributes)
{
	if (const char* format = attributes.GetValue("value_format"))
	{
		// The attribute becomes a full float format: "5.1" gives "%5.1f".
		const std::string full = std::string("%") + format + "f";
		// An empty or rejected format, or one that the converter refuses, only produces a warning;
		// the method still returns true.
		if (format[0] == '\0' || !IsValidValueFormat(format) || !converter.SetFormat(full.c_str()))
		{
			const std::string text = std::string(", '") + format + "' : Invalid value format. Using default.";
			AddElementMessage(1, text.c_str());
		}
	}
	if (const char* content = attributes.GetValue("content"))
		converter.SetTemplate(content);
	// SI prefixes are used only when value_suffix equals "true".
	converter.SetUseSIPrefix(Containers::IsAttributeEqual(attributes, "value_suffix", "true"));
	// -1 when the attribute is missing.
	converter.SetSignificantDigits(Containers::GetIntAttribute(attributes, "significant_digits", -1));
	return true;
}

// The two flags are independent: one element can be both persistent and exposed.
void CSkinModelFactory::ReadPersistentExposedFlags(const char* id, const IAttributes& attributes)
{
	if (Containers::IsAttributeEqual(attributes, "persistent", "true"))
		AddPersistentObjectId(id);
	if (Containers::IsAttributeEqual(attributes, "exposed", "true"))
		AddExposedObjectId(id);
}

// Matches the name exactly, with strcmp, against the table. A missing or unknown name gives the
// mean, the same result as "mean".
DataModel::Objects::MuxFunction CSkinModelFactory::ReadParamMuxFunction(const IAttributes& attributes)
{
	const char* name = attributes.GetValue("mux_function");
	static const struct
	{
		const char* name;
		DataModel::Objects::MuxFunction function;
	} functions[] = {
	    {"max", DataModel::Objects::MuxFunctionMax},
	    {"min", DataModel::Objects::MuxFunctionMin},
	    {"mean", DataModel::Objects::MuxFunctionMean},
	    {"-max", DataModel::Objects::MuxFunctionNegatedMax},
	    {"-min", DataModel::Objects::MuxFunctionNegatedMin},
	    {"-mean", DataModel::Objects::MuxFunctionNegatedMean},
	    {"<", DataModel::Objects::MuxFunctionLess},
	    {"<=", DataModel::Objects::MuxFunctionLessOrEqual},
	    {">", DataModel::Objects::MuxFunctionGreater},
	    {">=", DataModel::Objects::MuxFunctionGreaterOrEqual},
	    {"=", DataModel::Objects::MuxFunctionEqual},
	};
	if (name != nullptr)
	{
		for (const auto& entry : functions)
		{
			if (std::strcmp(name, entry.name) == 0)
				return entry.function;
		}
	}
	return DataModel::Objects::MuxFunctionMean;
}

// Returns null for a missing or unknown name; only "+", "-", "/" and "*" produce an aggregate.
Math::TNFunctionsAggregate<Math::IFunction>*
CSkinModelFactory::ReadCurveMuxFunction(const IAttributes& attributes)
{
	const char* name = attributes.GetValue("mux_function");
	if (name == nullptr)
		return nullptr;
	if (std::strcmp(name, "+") == 0)
		return new Math::CFunctionsSum(0, 0);
	if (std::strcmp(name, "-") == 0)
		return new Math::CFunctionsDifference(0, 0);
	if (std::strcmp(name, "/") == 0)
		return new Math::CFunctionsDivision(0, 0);
	if (std::strcmp(name, "*") == 0)
		return new Math::CFunctionsProduct(0, 0);
	return nullptr;
}

} // namespace SkinEngine
} // namespace Pellix
