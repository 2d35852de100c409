// The factory itself: handler registration, the two passes, the deferred lists and the MODEL end.
#include "Pellix/SkinEngine/CSkinModelFactory.h"

#include "Pellix/Containers/NamedAttributesFunctions.h"
#include "Pellix/Core/CCharStringTokenizer.h"
#include "Pellix/DataModel/CLinkUpdateScope.h"
#include "Pellix/SkinEngine/CSkinCollection.h"
#include "Pellix/SkinEngine/CSkinModel.h"
#include "Pellix/SkinEngine/CSkinModelCollectionItemFactory.h"
#include "Pellix/SkinEngine/CSkinParser.h"
#include "Pellix/SkinEngine/ElementHandlerRegistration.h"
#include "Pellix/SkinEngine/Formula/FormulaCompiler.h"
#include "Pellix/SkinEngine/TConnectCommand.h"

#include <cstring>
#include <string>

namespace Pellix
{
namespace SkinEngine
{

namespace
{
typedef CSkinModelFactory F;

const char kModel[] = "MODEL";

// Appends the id to a ";"-separated list.
void AppendToList(Core::CCharString& list, const char* id)
{
	if (list.GetLength() != 0)
		list.Append(";");
	list.Append(id);
}

} // namespace

// True for a null pointer as well as for "", so callers need no null check of their own before
// asking.
bool CSkinModelFactory::IsEmptyText(const char* text)
{
	return text == nullptr || text[0] == '\0';
}

bool CSkinModelFactory::IsQuotedLiteral(const char* text)
{
	// A single "'" has length 1 and is not a literal, because it would be both the opening and the
	// closing quote. "''" has length 2 and is a quoted empty text, and "'x'" is the literal x.
	const size_t length = std::strlen(text);
	return length > 1 && text[0] == '\'' && text[length - 1] == '\'';
}

const std::vector<CSkinModelFactory::SElementHandlers>& CSkinModelFactory::GetElementHandlers()
{
	// Every element has a pre-parse handler, which only marks the ids it refers to, and a full-pass
	// handler that builds its object; end handlers exist only where an element has children to close.
	static const std::vector<SElementHandlers> table = {
	    {"PARAM_LINK", &F::PreParseLink, nullptr, &F::BeginParamLink, nullptr},
	    {"PARAM_TO_STRING_LINK", &F::PreParseLink, nullptr, &F::BeginParamToStringLink, nullptr},
	    {"PARAM_MULTI_LINK", &F::PreParseMultiLink, nullptr, &F::BeginParamMultiLink, nullptr},
	    {"PARAM_CONNECTION", &F::PreParseConnection, nullptr, &F::BeginParamConnection, nullptr},
	    {"CURVE_LINK", &F::PreParseLink, nullptr, &F::BeginCurveLink, nullptr},
	    {"CURVE_MULTI_LINK", &F::PreParseMultiLink, nullptr, &F::BeginCurveMultiLink, nullptr},
	    {"STRING_LINK", &F::PreParseLink, nullptr, &F::BeginStringLink, nullptr},
	    {"STRING_MULTI_LINK", &F::PreParseMultiLink, nullptr, &F::BeginStringMultiLink, nullptr},
	    {"PARAM_ANIMATED_LINK", &F::PreParseLink, nullptr, &F::BeginParamAnimatedLink, nullptr},
	    {"PARAM", &F::PreParseValue, nullptr, &F::BeginParam, nullptr},
	    {"CURVE", &F::PreParseValue, nullptr, &F::BeginCurve, nullptr},
	    {"STRING", &F::PreParseValue, nullptr, &F::BeginString, nullptr},
	    {"FUNCTION_INVOKE_ACTION", &F::PreParseFunctionInvokeAction, nullptr, &F::BeginFunctionInvokeAction,
	     nullptr},
	    {"PARAM_ANIMATOR", &F::PreParseParamSource, nullptr, &F::BeginParamAnimator, nullptr},
	    {"CURVE_FROM_PARAM_OVER_TIME", &F::PreParseParamSource, nullptr, &F::BeginCurveFromParamOverTime,
	     nullptr},
	    {"CURVE_VALUE_PARAM", &F::PreParseCurveValueParam, nullptr, &F::BeginCurveValueParam, nullptr},
	    {"SURFACE_FROM_CURVE_OVER_TIME", &F::PreParseSurfaceFromCurveOverTime, nullptr,
	     &F::BeginSurfaceFromCurveOverTime, nullptr},
	    {"SURFACE_VALUE_PARAM", &F::PreParseSurfaceValueParam, nullptr, &F::BeginSurfaceValueParam, nullptr},
	    {"FORMULA_PARAM", &F::PreParseFormulaParam, nullptr, &F::BeginFormulaParam, nullptr},
	    {"FORMULA_CURVE", &F::PreParseFormulaCurve, nullptr, &F::BeginFormulaCurve, nullptr},
	    {"FORMULA_SURFACE", &F::PreParseFormulaSurface, nullptr, &F::BeginFormulaSurface, nullptr},
	    {"PERSISTENT_PARAMS", &F::PreParseObjectList, nullptr, &F::BeginPersistentParams, nullptr},
	    {"PERSISTENT_OBJECTS", &F::PreParseObjectList, nullptr, &F::BeginPersistentParams, nullptr},
	    {"EXPOSED_OBJECTS", &F::PreParseObjectList, nullptr, &F::BeginExposedObjects, nullptr},
	    {"COLLECTION", &F::PreParseBeginCollection, &F::PreParseEndCollection, &F::BeginCollection,
	     &F::EndCollection},
	    {"FOREACH", &F::PreParseBeginForEach, &F::PreParseEndForEach, &F::BeginForEach, &F::EndForeach},
	};
	// The table is a function-local static, so it is built once on the first call and shared by
	// every factory. Its order is the order in which both passes register the handlers.
	return table;
}

// m_TargetModel starts null, and SetTargetModel then fills it together with m_Objects and
// m_ReferencedIds. The full-pass handlers are registered at once, so a parse can run with no
// PreParse before it.
CSkinModelFactory::CSkinModelFactory(Core::IMessageLog* log, CSkinParser* parser, ISkinModel* model,
                                     ISkinModel* targetModel)
    : m_Log(log), m_Parser(parser), m_Model(model), m_TargetModel(nullptr), m_Objects(nullptr),
      m_ReferencedIds(nullptr), m_PreParsed(false), m_PatternLimitReported(false), m_PendingForEach(nullptr),
      m_PendingCollection(nullptr)
{
	SetTargetModel(targetModel);
	RegisterParseHandlers();
}

CSkinModelFactory::~CSkinModelFactory()
{
	Reset();
}

void CSkinModelFactory::SetTargetModel(ISkinModel* targetModel)
{
	m_TargetModel = targetModel;
	// Whichever model is chosen is dereferenced, so model must not be null when targetModel is.
	// The dictionary and the exposure are cached here, so a later change of target model must go
	// through this method to move both with it.
	ISkinModel* lookup = targetModel != nullptr ? targetModel : m_Model;
	m_Objects = &lookup->GetObjects();
	m_ReferencedIds = lookup->GetExposure();
}

void CSkinModelFactory::RegisterPreParseHandlers()
{
	// MODEL itself gets no pre-parse handler. In that pass the root element only frames the
	// content, and BeginModel and EndModel run only in the full pass.
	for (const SElementHandlers& element : GetElementHandlers())
	{
		if (element.preParseBegin != nullptr)
			RegisterElementBeginHandler(*m_Parser, element.name, this, element.preParseBegin);
		if (element.preParseEnd != nullptr)
			RegisterElementEndHandler(*m_Parser, element.name, this, element.preParseEnd);
	}
}

void CSkinModelFactory::RegisterParseHandlers()
{
	// MODEL's handlers go in before the table's, so the root element is handled by every full pass
	// this factory registers.
	RegisterElementBeginHandler(*m_Parser, kModel, this, &F::BeginModel);
	RegisterElementEndHandler(*m_Parser, kModel, this, &F::EndModel);
	for (const SElementHandlers& element : GetElementHandlers())
	{
		if (element.begin != nullptr)
			RegisterElementBeginHandler(*m_Parser, element.name, this, element.begin);
		if (element.end != nullptr)
			RegisterElementEndHandler(*m_Parser, element.name, this, element.end);
	}
}

void CSkinModelFactory::ApplyVariables()
{
	std::unique_ptr<Containers::IConstValueIterator<const char*>> names(
	    m_PredefinedVariables.CreateNamesIterator());
	std::unique_ptr<Containers::IConstValueIterator<const char*>> values(
	    m_PredefinedVariables.CreateValuesIterator());
	// Names and values advance together, so each name is defined with the value at the same
	// position.
	for (names->First(), values->First(); !names->IsEnd(); names->Next(), values->Next())
		m_Parser->DefineVariable(names->GetValue(), values->GetValue());
}

bool CSkinModelFactory::PreParse(const char* path)
{
	// Attributes left from a recording that an XML error cut short in an earlier pre-parse are
	// freed here.
	m_RecordingAttributes.clear();
	// Drops the full-pass handlers that the constructor or an earlier Parse registered; without
	// this they would build objects during the pre-parse.
	m_Parser->ResetElementHandlers();
	m_Parser->SetRootElementName(kModel);
	AddMessage(2, "Pre-Parsing the model...");
	RegisterPreParseHandlers();
	ApplyVariables();
	// A success is remembered until Reset. A later Parse then skips its own pre-parse and marks
	// every id as referenced.
	m_PreParsed = m_Parser->Parse(path);
	return m_PreParsed;
}

bool CSkinModelFactory::Parse(const char* path, bool preParseFirst)
{
	// The links the file builds push their values as they are connected and switched on: one
	// allowance for all of them.
	const DataModel::CLinkUpdateScope::CGroup linkUpdates;
	// With preParseFirst and no pre-parse done yet, the file is pre-parsed now and the exposure
	// holds only what it refers to. In every other case "*" is added, which the exposure always
	// takes, so every id counts. The link-update group above spans both passes, and EndModel runs
	// inside the parser's Parse call below.
	if (m_PreParsed || !preParseFirst)
		m_ReferencedIds->AddId("*");
	else if (!PreParse(path))
	{
		AddMessage(0, "Fatal error: model parsing failed");
		return false;
	}
	AddMessage(2, "Parsing the model...");
	// Removes the pre-parse handlers so that only the building handlers run on the second read of
	// the file.
	m_Parser->ResetElementHandlers();
	m_Parser->SetRootElementName(kModel);
	RegisterParseHandlers();
	ApplyVariables();
	if (!m_Parser->Parse(path))
	{
		AddMessage(0, "Fatal error: model parsing failed");
		return false;
	}
	return true;
}

void CSkinModelFactory::Reset()
{
	// Assigning null empties the ";" lists. Clearing the command vectors destroys each queued
	// command without running it.
	m_PersistentIds.Assign(nullptr);
	m_ExposedIds.Assign(nullptr);
	m_PreParsed = false;
	m_PreLinkCommands.clear();
	m_CollectionCountCommands.clear();
	m_LinkCommands.clear();
	m_RecordingAttributes.clear();
	ResetPending();
}

void CSkinModelFactory::ResetPending()
{
	// Neither collection is owned here, so forgetting them frees nothing.
	m_PendingForEach = nullptr;
	m_PendingCollection = nullptr;
}

void CSkinModelFactory::AddPreLinkCommand(Core::TIReturnCommand<bool>* command)
{
	// Pre-link commands always keep their bindings under the model's key.
	BindToLookupModel(command, m_Model);
	m_PreLinkCommands.emplace_back(command);
}

void CSkinModelFactory::BindToLookupModel(Core::TIReturnCommand<bool>* command, const void* owner)
{
	// A connection to an object that may leave the lookup model (a collection item's) is undone
	// there before the object dies.
	if (IBindingConnectCommand* binding = dynamic_cast<IBindingConnectCommand*>(command))
		binding->SetBinding(GetLookupModel(), owner);
}

void CSkinModelFactory::AddCollectionCountCommand(Core::ICommand* command)
{
	// Count commands are plain ICommand objects and take no binding.
	m_CollectionCountCommands.emplace_back(command);
}

void CSkinModelFactory::AddLinkCommand(Core::TIReturnCommand<bool>* command)
{
	AddLinkCommand(command, m_Model);
}

void CSkinModelFactory::AddLinkCommand(Core::TIReturnCommand<bool>* command, const void* bindingOwner)
{
	BindToLookupModel(command, bindingOwner);
	m_LinkCommands.emplace_back(command);
}

void CSkinModelFactory::AddMessage(int type, const char* text)
{
	// With no log, every message is dropped.
	if (m_Log != nullptr)
		m_Log->AddMessage(type, text, 0);
}

void CSkinModelFactory::AddElementMessage(int type, const char* text)
{
	// For example, a PARAM_LINK without "to" logs "PARAM_LINK: invalid link, missing to
	// attribute."
	Core::CCharString message(m_Parser->GetCurrentElementName());
	message.Append(text);
	AddMessage(type, message.GetString());
}

bool CSkinModelFactory::MarkId(const char* id)
{
	// A too-long id is reported each time it occurs. The pattern limit is reported once per
	// factory, because Reset leaves m_PatternLimitReported set. Any other result falls through to
	// false with no message.
	switch (m_ReferencedIds->AddId(id))
	{
	case ISkinModelExposure::kIdAdded:
		return true;
	case ISkinModelExposure::kIdTooLong:
		AddElementMessage(0, ": an identifier longer than 256 characters is ignored.");
		return false;
	case ISkinModelExposure::kTooManyPatterns:
		if (!m_PatternLimitReported)
			AddElementMessage(0, ": too many identifiers with '*'; the ones beyond 4096 are ignored.");
		m_PatternLimitReported = true;
		return false;
	}
	return false;
}

bool CSkinModelFactory::MarkReferencedId(const IAttributes& attributes, const char* name)
{
	const char* value = attributes.GetValue(name);
	// A missing attribute counts as success. A present value, even an empty one, goes to the
	// exposure.
	return value == nullptr || MarkId(value);
}

template <class T> bool CSkinModelFactory::MarkParameterNames(const T* formula)
{
	// A formula that did not compile arrives here as null, marks nothing and succeeds; its failure
	// is reported through ReportInvalidFormula instead.
	if (formula == nullptr)
		return true;
	std::unique_ptr<Containers::IConstValueIterator<const char*>> iterators[] = {
	    std::unique_ptr<Containers::IConstValueIterator<const char*>>(
	        formula->CreateConstantParameterIterator()),
	    std::unique_ptr<Containers::IConstValueIterator<const char*>>(
	        formula->CreateFunctionParameterIterator()),
	    std::unique_ptr<Containers::IConstValueIterator<const char*>>(
	        formula->CreateBinaryFunctionParameterIterator())};
	bool ok = true;
	for (auto& names : iterators)
	{
		// A formula may give no iterator for one kind of parameter, and that kind is skipped.
		if (names == nullptr)
			continue;
		for (names->First(); !names->IsEnd(); names->Next())
			ok = MarkId(names->GetValue()) && ok;
	}
	return ok;
}

bool CSkinModelFactory::ReadEnds(const IAttributes& attributes, const char* firstName, const char* secondName,
                                 const char* what, Core::CCharString& first, Core::CCharString& second)
{
	// Both attributes are read before either is checked, so the callers' strings hold whatever was
	// present even on failure.
	first.Assign(attributes.GetValue(firstName));
	second.Assign(attributes.GetValue(secondName));
	if (first.GetLength() != 0 && second.GetLength() != 0)
		return true;
	Core::CCharString text(": invalid ");
	text.Append(what);
	text.Append(", missing ");
	// Only one attribute is named: the second when it is missing (also when both are), else the
	// first. For example, from="a" without "to" gives "missing to attribute".
	text.Append(second.GetLength() == 0 ? secondName : firstName);
	text.Append(" attribute.");
	AddElementMessage(0, text.GetString());
	return false;
}

bool CSkinModelFactory::ReadLinkEnds(const IAttributes& attributes, Core::CCharString& from,
                                     Core::CCharString& to)
{
	return ReadEnds(attributes, "from", "to", "link", from, to);
}

bool CSkinModelFactory::ReadConnectionEnds(const IAttributes& attributes, Core::CCharString& id1,
                                           Core::CCharString& id2)
{
	return ReadEnds(attributes, "id1", "id2", "connection", id1, id2);
}

void CSkinModelFactory::AddPersistentObjectId(const char* id)
{
	// Entries are kept as one ";" list until EndModel splits it again.
	AppendToList(m_PersistentIds, id);
}

void CSkinModelFactory::AddExposedObjectId(const char* id)
{
	AppendToList(m_ExposedIds, id);
}

bool CSkinModelFactory::SetForEachItemFactory(ISkinCollectionItemFactory* factory, bool* taken)
{
	// taken is true only when a collection is pending and the factory is not null.
	if (taken != nullptr)
		*taken = m_PendingForEach != nullptr && factory != nullptr;
	if (m_PendingForEach == nullptr)
	{
		// Nothing is pending, so the factory is destroyed here; deleting a null factory does
		// nothing.
		delete factory;
		return true;
	}
	CForEachSkinCollection* collection = m_PendingForEach;
	// The pending pointer is cleared before the handover, so each pending collection takes at most
	// one factory. A null factory still clears it and leaves the collection's own factory as it
	// was.
	m_PendingForEach = nullptr;
	if (factory != nullptr)
		collection->SetItemFactory(factory);
	return true;
}

bool CSkinModelFactory::SetCollectionItemFactory(ISkinCollectionItemFactory* factory, bool* taken)
{
	if (taken != nullptr)
		*taken = m_PendingCollection != nullptr && factory != nullptr;
	if (m_PendingCollection == nullptr)
	{
		delete factory;
		return true;
	}
	CSkinCollection* collection = m_PendingCollection;
	m_PendingCollection = nullptr;
	if (factory != nullptr)
		collection->SetItemFactory(factory);
	return true;
}

bool CSkinModelFactory::EndCollection()
{
	std::unique_ptr<IParsedTemplate> content(m_Parser->EndContentRecording(nullptr));
	// With nothing recorded, the pending collection is left pending and keeps no factory.
	if (content == nullptr)
		return true;
	// The items' owner is the lookup model, the same one GetLookupModel gives.
	ISkinModel& owner = m_TargetModel != nullptr ? *m_TargetModel : *m_Model;
	// The id is read before SetCollectionItemFactory clears the pending pointer. When nothing is
	// pending it is null, and the new factory is destroyed at once.
	const char* id = m_PendingCollection != nullptr ? m_PendingCollection->GetId() : nullptr;
	return SetCollectionItemFactory(
	    new CSkinModelCollectionItemFactory(owner, content.release(), m_Parser->GetPublicState(), id));
}

bool CSkinModelFactory::EndForeach()
{
	std::unique_ptr<IParsedTemplate> content(m_Parser->EndContentRecording(nullptr));
	if (content == nullptr)
		return true;
	// The same as EndCollection, with the pending FOREACH in place of the pending collection.
	ISkinModel& owner = m_TargetModel != nullptr ? *m_TargetModel : *m_Model;
	const char* id = m_PendingForEach != nullptr ? m_PendingForEach->GetId() : nullptr;
	return SetForEachItemFactory(
	    new CSkinModelCollectionItemFactory(owner, content.release(), m_Parser->GetPublicState(), id));
}

bool CSkinModelFactory::EndModel()
{
	DataModel::CLinkUpdateScope::TakeDroppedCount();
	bool result = true;
	// With a target model, every object built in the model is also added to the target under the
	// same id, with flags 0. A failed Add makes the result false, and the loop goes on with the
	// rest.
	if (m_TargetModel != nullptr)
	{
		ISkinDynamicObjectsDictionary& objects = m_Model->GetObjects();
		std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject>> entries(objects.CreateIterator());
		std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(objects.CreateIdIterator());
		for (entries->First(), ids->First(); !entries->IsEnd(); entries->Next(), ids->Next())
			result = m_TargetModel->GetObjects().Add(ids->GetValue(), &entries->GetCurrent(), 0) && result;
	}

	// Each list is taken out before it runs: a command may queue nothing new into it.
	AddMessage(2, "Pre-Linking objects (managing dynamic collections)...");
	TCommands<Core::TIReturnCommand<bool>> preLink;
	preLink.swap(m_PreLinkCommands);
	// Pre-link commands run before the counts are set, and the counts are set before any other
	// link runs.
	for (auto& command : preLink)
	{
		result = command->Execute() && result;
		// Each command is destroyed as soon as it has run, before the next one executes.
		command.reset();
	}

	AddMessage(2, "Setting up collections count...");
	TCommands<Core::ICommand> counts;
	counts.swap(m_CollectionCountCommands);
	for (auto& command : counts)
	{
		// Count commands give no result, so they cannot fail the model.
		command->Execute();
		command.reset();
	}

	AddMessage(2, "Linking objects...");
	TCommands<Core::TIReturnCommand<bool>> links;
	links.swap(m_LinkCommands);
	for (auto& command : links)
	{
		result = command->Execute() && result;
		command.reset();
	}

	AddMessage(2, "Storing objects information...");
	{
		// The length check skips an empty list, so no empty id is ever made persistent.
		const Core::CCharString persistent(m_PersistentIds);
		Core::CCharStringTokenizer pieces(persistent, ';');
		for (pieces.First(); persistent.GetLength() != 0 && !pieces.IsEnd(); pieces.Next())
		{
			const char* id = pieces.GetToken().GetString();
			// The model is tried first and the target only after the model accepted the id. A
			// refusal from either gives one warning. Persistence and exposure failures never
			// change the result.
			bool made = m_Model->MakePersistent(id, true);
			if (made && m_TargetModel != nullptr)
				made = m_TargetModel->MakePersistent(id, true);
			if (!made)
			{
				Core::CCharString message(id);
				message.Append(": cannot make object persistent (already persistent or unknown object).");
				AddMessage(1, message.GetString());
			}
		}
	}
	{
		const Core::CCharString exposed(m_ExposedIds);
		Core::CCharStringTokenizer pieces(exposed, ';');
		for (pieces.First(); exposed.GetLength() != 0 && !pieces.IsEnd(); pieces.Next())
		{
			const char* id = pieces.GetToken().GetString();
			// Exposure is applied to the model only, even when there is a target model.
			if (!m_Model->Expose(id))
			{
				Core::CCharString message(id);
				message.Append(": cannot expose object (already exposed or unknown object).");
				AddMessage(1, message.GetString());
			}
		}
	}

	AddMessage(2, "Cleaning...");
	// Reset clears m_PreParsed, so the next Parse with preParseFirst pre-parses again. It also
	// forgets any collection still pending.
	Reset();
	// The model is switched on only after every link command has run, and is switched on even when
	// some of them failed.
	m_Model->Enable(true);
	ReportDroppedLinkUpdates(m_Log);
	return result;
}

// Pre-parse ---------------------------------------------------------------------------------------

bool CSkinModelFactory::MarkOwnId(const IAttributes& attributes)
{
	// An element's own id is marked only when "persistent" or "exposed" is exactly "true". For
	// example, PARAM id="gain" persistent="true" marks "gain", while a plain PARAM is built only
	// if something else refers to it.
	if (Containers::IsAttributeEqual(attributes, "persistent", "true") ||
	    Containers::IsAttributeEqual(attributes, "exposed", "true"))
		return MarkReferencedId(attributes, "id");
	return true;
}

bool CSkinModelFactory::MarkList(const char* list)
{
	// A null or empty list marks nothing and succeeds; "a;b" marks a, then b.
	if (list == nullptr || list[0] == '\0')
		return true;
	const Core::CCharString text(list);
	Core::CCharStringTokenizer pieces(text, ';');
	bool ok = true;
	for (pieces.First(); !pieces.IsEnd(); pieces.Next())
		ok = MarkId(pieces.GetToken().GetString()) && ok;
	return ok;
}

bool CSkinModelFactory::PreParseLink(const IAttributes& attributes)
{
	Core::CCharString from;
	Core::CCharString to;
	bool ok = true;
	// When an end is missing, the error is already logged, nothing is marked, and ok stays true,
	// so the pre-parse goes on.
	if (ReadLinkEnds(attributes, from, to))
	{
		ok = MarkId(from.GetString());
		ok = MarkId(to.GetString()) && ok;
	}
	return ok;
}

bool CSkinModelFactory::PreParseMultiLink(const IAttributes& attributes)
{
	Core::CCharString from;
	Core::CCharString to;
	bool ok = true;
	if (ReadLinkEnds(attributes, from, to))
	{
		// Each end here is a ";" list of ids, not a single id.
		ok = MarkList(from.GetString());
		ok = MarkList(to.GetString()) && ok;
	}
	return ok;
}

bool CSkinModelFactory::PreParseConnection(const IAttributes& attributes)
{
	Core::CCharString id1;
	Core::CCharString id2;
	bool ok = true;
	if (ReadConnectionEnds(attributes, id1, id2))
	{
		ok = MarkId(id1.GetString());
		ok = MarkId(id2.GetString()) && ok;
	}
	return ok;
}

bool CSkinModelFactory::PreParseValue(const IAttributes& attributes)
{
	return MarkOwnId(attributes);
}

bool CSkinModelFactory::PreParseParamSource(const IAttributes& attributes)
{
	// The source parameter is a reference in every case; the element's own id counts only under
	// MarkOwnId's flags.
	bool ok = MarkReferencedId(attributes, "param_id");
	ok = MarkOwnId(attributes) && ok;
	return ok;
}

bool CSkinModelFactory::PreParseCurveValueParam(const IAttributes& attributes)
{
	bool ok = MarkReferencedId(attributes, "curve_id");
	ok = MarkReferencedId(attributes, "x_param_id") && ok;
	ok = MarkOwnId(attributes) && ok;
	return ok;
}

bool CSkinModelFactory::PreParseSurfaceValueParam(const IAttributes& attributes)
{
	bool ok = MarkReferencedId(attributes, "surface_id");
	ok = MarkReferencedId(attributes, "x_param_id") && ok;
	ok = MarkReferencedId(attributes, "y_param_id") && ok;
	ok = MarkOwnId(attributes) && ok;
	return ok;
}

bool CSkinModelFactory::PreParseSurfaceFromCurveOverTime(const IAttributes& attributes)
{
	bool ok = MarkReferencedId(attributes, "curve_id");
	ok = MarkOwnId(attributes) && ok;
	return ok;
}

bool CSkinModelFactory::ReportInvalidFormula(bool compiled, const char* kind)
{
	// A formula refused here fails the pre-parse, and the full pass that would report it never runs.
	if (!compiled)
		AddMessage(0, (std::string("Cannot create ") + kind + ", invalid formula.").c_str());
	return compiled;
}

bool CSkinModelFactory::PreParseFormulaParam(const IAttributes& attributes)
{
	bool result = true;
	const char* id = attributes.GetValue("id");
	// The formula is compiled only for an element with a non-empty id. ReportInvalidFormula is
	// called before "&& result", so a compile failure is logged even after a marking failure.
	if (id != nullptr && id[0] != '\0')
	{
		std::unique_ptr<Math::TIParametrizedFunction<Math::IConstant>> formula(
		    CompileParametrizedConstantFormula(attributes.GetValue("formula")));
		result = MarkParameterNames(formula.get());
		result = ReportInvalidFormula(formula != nullptr, "param") && result;
	}
	result = MarkOwnId(attributes) && result;
	return result;
}

bool CSkinModelFactory::PreParseFormulaCurve(const IAttributes& attributes)
{
	bool result = true;
	const char* id = attributes.GetValue("id");
	if (id != nullptr && id[0] != '\0')
	{
		std::unique_ptr<Math::TIParametrizedFunction<Math::IFunction>> formula(
		    CompileParametrizedFunctionFormula(attributes.GetValue("formula"), "x"));
		result = MarkParameterNames(formula.get());
		result = ReportInvalidFormula(formula != nullptr, "curve") && result;
	}
	result = MarkOwnId(attributes) && result;
	return result;
}

bool CSkinModelFactory::PreParseFormulaSurface(const IAttributes& attributes)
{
	bool result = true;
	const char* id = attributes.GetValue("id");
	if (id != nullptr && id[0] != '\0')
	{
		std::unique_ptr<Math::TIParametrizedFunction<Math::IBinaryFunction>> formula(
		    CompileParametrizedBinaryFunctionFormula(attributes.GetValue("formula"), "x", "y"));
		result = MarkParameterNames(formula.get());
		result = ReportInvalidFormula(formula != nullptr, "surface") && result;
	}
	result = MarkOwnId(attributes) && result;
	return result;
}

bool CSkinModelFactory::PreParseFunctionInvokeAction(const IAttributes& attributes)
{
	const char* url = attributes.GetValue("arg_url");
	// Only an OpenUrl action refers to an id. An unquoted arg_url such as homeUrl is marked, while
	// a quoted one such as 'page' is a literal text and marks nothing.
	if (Containers::IsAttributeEqual(attributes, "function", "OpenUrl") && url != nullptr &&
	    !IsQuotedLiteral(url))
		return MarkId(url);
	return true;
}

bool CSkinModelFactory::PreParseObjectList(const IAttributes& attributes)
{
	// The second list is marked even when the first one fails.
	bool ok = MarkList(attributes.GetValue("object_ids"));
	ok = MarkList(attributes.GetValue("param_ids")) && ok;
	return ok;
}

bool CSkinModelFactory::PreParseBeginCollection(const IAttributes& attributes)
{
	// The copy is owned by the vector and only lent to the parser. Nested collections each push
	// their own, so several can be held at once.
	m_RecordingAttributes.emplace_back(new Containers::CNamedAttributes(attributes));
	m_Parser->BeginContentRecording(m_RecordingAttributes.back().get());
	return true;
}

bool CSkinModelFactory::PreParseBeginForEach(const IAttributes& attributes)
{
	// FOREACH records its content the same way; the two differ only when the recording ends.
	return PreParseBeginCollection(attributes);
}

bool CSkinModelFactory::PreParseEndCollection()
{
	return PreParseEndRecording(false);
}

bool CSkinModelFactory::PreParseEndForEach()
{
	return PreParseEndRecording(true);
}

bool CSkinModelFactory::PreParseEndRecording(bool forEach)
{
	Containers::CNamedAttributes* kept = nullptr;
	// The parser hands back the attributes lent at the start of this recording. Moving them out of
	// the vector means they are freed when this function returns, whether or not content came
	// back.
	std::unique_ptr<IParsedTemplate> content(m_Parser->EndContentRecording(&kept));
	std::unique_ptr<Containers::CNamedAttributes> attributes;
	for (auto entry = m_RecordingAttributes.begin(); entry != m_RecordingAttributes.end(); ++entry)
	{
		if (entry->get() == kept)
		{
			attributes = std::move(*entry);
			m_RecordingAttributes.erase(entry);
			break;
		}
	}
	// Nothing was recorded, so there is nothing to instantiate.
	if (content == nullptr)
		return true;

	// Every future item's ids as one pattern: bands[*] stands for bands[0], bands[1] and so on.
	const char* itemName = attributes != nullptr ? attributes->GetValue("item_name") : nullptr;
	// The item variable is named "item_id" unless item_name says otherwise. For example,
	// COLLECTION id="bands" defines item_id as "bands[*]", and a missing id gives "[*]".
	const std::string item = itemName != nullptr ? itemName : "item_id";
	const char* id = attributes != nullptr ? attributes->GetValue("id") : nullptr;
	Containers::CNamedAttributes variables;
	variables.SetValue(item.c_str(), (std::string(id != nullptr ? id : "") + "[*]").c_str());
	const char* sources = attributes != nullptr ? attributes->GetValue("collection_id") : nullptr;
	// For a FOREACH with collection_id="a;b" and the default item name, this also defines
	// a_item_id="a[*]" and b_item_id="b[*]".
	if (forEach && sources != nullptr && sources[0] != '\0')
	{
		const Core::CCharString list(sources);
		Core::CCharStringTokenizer pieces(list, ';');
		for (pieces.First(); !pieces.IsEnd(); pieces.Next())
		{
			const std::string source = pieces.GetToken().GetString();
			variables.SetValue((source + "_" + item).c_str(), (source + "[*]").c_str());
		}
	}
	// Nothing read from the attributes is used after this point: item is a copy, and sources is
	// not used again.
	attributes.reset();
	// The recorded content is instantiated through the parser with these variables, so the marking
	// handlers see the item ids as patterns. The instance is destroyed when the function returns.
	std::unique_ptr<IParsedTemplateInstance> paused(content->Instantiate(variables, m_Parser));
	return true;
}

} // namespace SkinEngine
} // namespace Pellix
