// The reader of the MODEL language: element handlers registered with a skin parser create the
// data-model objects of a skin model, only for the ids the document refers to, and queue their
// connections by id until the MODEL element ends. Skins, model files and the items of model
// collections each drive one.
#pragma once

#include "Pellix/Containers/CNamedAttributes.h"
#include "Pellix/Core/CCharString.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/IEnable.h"
#include "Pellix/Core/IMessageLog.h"
#include "Pellix/Core/IRefreshTime.h"
#include "Pellix/DataModel/IObjectInfo.h"
#include "Pellix/DataModel/IReverse.h"
#include "Pellix/DataModel/Objects/CParamInfo.h"
#include "Pellix/DataModel/Objects/CParamValueToText.h"
#include "Pellix/DataModel/Objects/MuxFunctions.h"
#include "Pellix/Math/TNFunctionsAggregate.h"
#include "Pellix/SkinEngine/ISkinModel.h"

#include <memory>
#include <vector>

namespace Pellix
{
namespace SkinEngine
{

class CForEachSkinCollection;
class CSkinCollection;
class CSkinParser;
class ISkinCollectionItemFactory;

class CSkinModelFactory
{
public:
	typedef Containers::IConstNamedAttributes IAttributes;
	typedef bool (CSkinModelFactory::*TBeginMember)(const IAttributes&);
	typedef bool (CSkinModelFactory::*TEndMember)();
	// One MODEL element: its name and its handlers (null where it has none).
	struct SElementHandlers
	{
		const char* name;
		TBeginMember preParseBegin;
		TEndMember preParseEnd;
		TBeginMember begin;
		TEndMember end;
	};

	// None of the four is owned; they must outlive the factory. The target model may be null.
	// Registers the full-pass handlers with the parser.
	CSkinModelFactory(Core::IMessageLog* log, CSkinParser* parser, ISkinModel* model,
	                  ISkinModel* targetModel);
	CSkinModelFactory(const CSkinModelFactory&) = delete;
	CSkinModelFactory& operator=(const CSkinModelFactory&) = delete;
	// Resets (queued commands are destroyed unrun). The handlers stay with the parser, which must
	// not run them any more.
	virtual ~CSkinModelFactory();

	// Ids are looked up and references recorded in the target model when there is one, else in
	// the model.
	void SetTargetModel(ISkinModel* targetModel);
	ISkinModel* GetModel() const { return m_Model; }
	ISkinModel* GetTargetModel() const { return m_TargetModel; }
	// Where ids are looked up: the target model when there is one, else the model.
	ISkinModel* GetLookupModel() const { return m_TargetModel != nullptr ? m_TargetModel : m_Model; }
	CSkinParser* GetParser() const { return m_Parser; }
	Core::IMessageLog* GetMessageLog() const { return m_Log; }
	ISkinDynamicObjectsDictionary* GetObjectsDictionary() const { return m_Objects; }
	ISkinModelExposure* GetReferencedIds() const { return m_ReferencedIds; }
	// Defined as parser variables before each pass; the creator fills it.
	Containers::CNamedAttributes& GetPredefinedVariables() { return m_PredefinedVariables; }

	// The MODEL elements with their handlers, in registration order.
	static const std::vector<SElementHandlers>& GetElementHandlers();
	void RegisterPreParseHandlers();
	void RegisterParseHandlers();
	void ApplyVariables();

	// The pass that only collects references; false when the parse failed (no message of its own).
	bool PreParse(const char* path);
	// The pass that builds. With preParseFirst and no successful PreParse before, the file is
	// pre-parsed first and only what it refers to is built; otherwise every id counts as referenced.
	bool Parse(const char* path, bool preParseFirst);
	// Empties the id lists, clears the pre-parsed flag and destroys the queued commands unrun. The
	// pending collections are forgotten as well: they may not outlive the model that owns them.
	void Reset();

	// Deferred commands, taken over; run at the MODEL end (FOREACH sources, then collection counts,
	// then every other link) in the order queued.
	void AddPreLinkCommand(Core::TIReturnCommand<bool>* command);
	void AddCollectionCountCommand(Core::ICommand* command);
	void AddLinkCommand(Core::TIReturnCommand<bool>* command);
	// The same, with the bindings that the command leaves in the lookup model kept under the owner's
	// key instead of the model's (ISkinModel::AddBinding).
	void AddLinkCommand(Core::TIReturnCommand<bool>* command, const void* bindingOwner);

	// Adds the value of the attribute, when present, to the referenced ids; false (with an error)
	// when the exposure refuses it.
	bool MarkReferencedId(const IAttributes& attributes, const char* name);
	bool MarkId(const char* id);
	bool ReadLinkEnds(const IAttributes& attributes, Core::CCharString& from, Core::CCharString& to);
	bool ReadConnectionEnds(const IAttributes& attributes, Core::CCharString& id1, Core::CCharString& id2);
	void AddPersistentObjectId(const char* id);
	void AddExposedObjectId(const char* id);
	// Hand the factory (taken over) to the pending collection, or destroy it when none is pending.
	// taken (when given) tells whether a pending collection took the factory: when none did, the
	// factory is already deleted and the answer is true all the same.
	bool SetForEachItemFactory(ISkinCollectionItemFactory* factory, bool* taken = nullptr);
	bool SetCollectionItemFactory(ISkinCollectionItemFactory* factory, bool* taken = nullptr);
	CSkinCollection* GetPendingCollection() const { return m_PendingCollection; }
	CForEachSkinCollection* GetPendingForEach() const { return m_PendingForEach; }

	// Root element.
	bool BeginModel(const IAttributes& attributes);
	bool EndModel();

	// Value elements.
	bool BeginParam(const IAttributes& attributes);
	bool BeginCurve(const IAttributes& attributes);
	bool BeginString(const IAttributes& attributes);
	bool BeginCurveValueParam(const IAttributes& attributes);
	bool BeginSurfaceValueParam(const IAttributes& attributes);
	bool BeginPersistentParams(const IAttributes& attributes);
	bool BeginExposedObjects(const IAttributes& attributes);

	// Collections.
	bool BeginCollection(const IAttributes& attributes);
	bool BeginForEach(const IAttributes& attributes);
	// Hand the recorded content, as the factory of model items, to the pending collection.
	bool EndCollection();
	bool EndForeach();

	// Link and animation elements.
	bool BeginParamLink(const IAttributes& attributes);
	bool BeginParamToStringLink(const IAttributes& attributes);
	bool BeginCurveLink(const IAttributes& attributes);
	bool BeginStringLink(const IAttributes& attributes);
	bool BeginParamAnimatedLink(const IAttributes& attributes);
	bool BeginParamMultiLink(const IAttributes& attributes);
	bool BeginCurveMultiLink(const IAttributes& attributes);
	bool BeginStringMultiLink(const IAttributes& attributes);
	bool BeginParamConnection(const IAttributes& attributes);
	bool BeginParamAnimator(const IAttributes& attributes);
	bool BeginCurveFromParamOverTime(const IAttributes& attributes);
	bool BeginSurfaceFromCurveOverTime(const IAttributes& attributes);
	// Trigger flag, one connect command per id of "from" and of "to", enabled option.
	template <class Link> bool SetUpMultipleLink(const IAttributes& attributes, Link& link);

	// Formula objects and the action.
	bool BeginFormulaParam(const IAttributes& attributes);
	bool BeginFormulaCurve(const IAttributes& attributes);
	bool BeginFormulaSurface(const IAttributes& attributes);
	bool BeginFunctionInvokeAction(const IAttributes& attributes);

	// Shared attribute readers.
	bool ReadParamDefinition(DataModel::Objects::CParamInfo& info, const IAttributes& attributes,
	                         const char* prefix);
	bool ReadObjectInfo(DataModel::IObjectInfo& info, const IAttributes& attributes, const char* prefix);
	bool ReadValueFormat(DataModel::Objects::CParamValueToText& converter, const IAttributes& attributes);
	void ReadPersistentExposedFlags(const char* id, const IAttributes& attributes);
	DataModel::Objects::MuxFunction ReadParamMuxFunction(const IAttributes& attributes);
	// The combining operation named by "mux_function" ("+", "-", "/" or "*"), new, empty and owned by
	// the caller; null for any other text or none.
	Math::TNFunctionsAggregate<Math::IFunction>* ReadCurveMuxFunction(const IAttributes& attributes);

	// Option readers: apply the attribute, then publish the option as a parameter named after the
	// element's id when the skin refers to it. False only when the model refused the option.
	bool ReadEnabledOption(Core::IEnable& target, const IAttributes& attributes, const char* prefix);
	bool ReadReverseOption(DataModel::IReverse& target, const IAttributes& attributes, const char* prefix);
	bool ReadRefreshTimeOption(Core::IRefreshTime& target, const IAttributes& attributes, const char* word);

	// Pre-parse handlers: they only mark references.
	bool PreParseLink(const IAttributes& attributes);
	bool PreParseMultiLink(const IAttributes& attributes);
	bool PreParseConnection(const IAttributes& attributes);
	bool PreParseValue(const IAttributes& attributes);
	bool PreParseParamSource(const IAttributes& attributes);
	bool PreParseCurveValueParam(const IAttributes& attributes);
	bool PreParseSurfaceValueParam(const IAttributes& attributes);
	bool PreParseSurfaceFromCurveOverTime(const IAttributes& attributes);
	bool PreParseFormulaParam(const IAttributes& attributes);
	bool PreParseFormulaCurve(const IAttributes& attributes);
	bool PreParseFormulaSurface(const IAttributes& attributes);
	bool PreParseFunctionInvokeAction(const IAttributes& attributes);
	bool PreParseObjectList(const IAttributes& attributes);
	bool PreParseBeginCollection(const IAttributes& attributes);
	bool PreParseEndCollection();
	bool PreParseBeginForEach(const IAttributes& attributes);
	bool PreParseEndForEach();

	// Longest value_format accepted: flags, then a width and a precision of at most two digits each.
	static bool IsValidValueFormat(const char* format);

protected:
	void AddMessage(int type, const char* text);
	// The current element's name followed by the text.
	void AddElementMessage(int type, const char* text);

private:
	template <class T> using TCommands = std::vector<std::unique_ptr<T>>;

	// Null or "".
	static bool IsEmptyText(const char* text);
	// Between single quotes ("'x'"), not an id: a text of its own. The text must not be null.
	static bool IsQuotedLiteral(const char* text);

	bool ReadEnds(const IAttributes& attributes, const char* firstName, const char* secondName,
	              const char* what, Core::CCharString& first, Core::CCharString& second);
	void BindToLookupModel(Core::TIReturnCommand<bool>* command, const void* owner);
	bool MarkOwnId(const IAttributes& attributes);
	bool MarkList(const char* list);
	template <class T> bool MarkParameterNames(const T* formula);
	bool PreParseEndRecording(bool forEach);
	// Logs the full pass's message for a formula of the kind that did not compile; gives compiled.
	bool ReportInvalidFormula(bool compiled, const char* kind);
	void ResetPending();
	bool PublishCollectionCount(CSkinCollection& collection, const IAttributes& attributes, int minCount,
	                            int maxCount, int count);
	bool PublishForEachCount(CForEachSkinCollection& collection, const IAttributes& attributes);
	void PublishAlive();
	// The reference flags of the option id + "." + word (0 when it is not published), and its name.
	int GetOptionFlags(const IAttributes& attributes, const char* word, Core::CCharString& name) const;

	TCommands<Core::TIReturnCommand<bool>> m_PreLinkCommands;
	TCommands<Core::ICommand> m_CollectionCountCommands;
	TCommands<Core::TIReturnCommand<bool>> m_LinkCommands;
	Core::CCharString m_PersistentIds;
	Core::CCharString m_ExposedIds;
	Core::IMessageLog* m_Log;
	CSkinParser* m_Parser;
	ISkinModel* m_Model;
	ISkinModel* m_TargetModel;
	ISkinDynamicObjectsDictionary* m_Objects;
	ISkinModelExposure* m_ReferencedIds;
	bool m_PreParsed;
	// The exposure refuses every pattern beyond its limit: one error says so.
	bool m_PatternLimitReported;
	CForEachSkinCollection* m_PendingForEach;
	CSkinCollection* m_PendingCollection;
	Containers::CNamedAttributes m_PredefinedVariables;
	// The attributes kept with the pre-parse's recordings: the parser only borrows them and forgets
	// them when a recording is cut short by an XML error.
	std::vector<std::unique_ptr<Containers::CNamedAttributes>> m_RecordingAttributes;
};

} // namespace SkinEngine
} // namespace Pellix
