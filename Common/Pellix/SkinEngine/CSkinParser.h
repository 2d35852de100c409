// The reader of skin and model files: Xerces SAX2 events become calls of the element handlers that
// the skin languages register by name, after the features both languages share (root check,
// element definitions, variables, templates, content recording and the reserved elements INCLUDE,
// INCLUDE_ONCE, DEFINE, UNDEFINE, TEMPLATE, VARIABLE, LOCAL_VARIABLE, REPEAT and SCRIPT).
// Skins come from strangers: every nesting, count, size and expansion is bounded.
#pragma once

#include "Pellix/Containers/CNamedAttributes.h"
#include "Pellix/Core/CCharString.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/IMessageLog.h"
#include "Pellix/Core/TDynamicVector.h"
#include "Pellix/Serialization/ISerializable.h"
#include "Pellix/SkinEngine/CDefineParser.h"
#include "Pellix/SkinEngine/CTemplateParser.h"
#include "Pellix/SkinEngine/IParserElementHandler.h"

#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Pellix
{
namespace SkinEngine
{

class CSkinParser : public xercesc::DefaultHandler, public virtual IParserElementHandler
{
public:
	typedef Core::TIArgReturnCommand<bool, const Containers::IConstNamedAttributes&> TBeginCommand;
	typedef Core::TIReturnCommand<bool> TEndCommand;
	typedef Core::TDynamicVector<const char*> TNameParts;

	// The root folder and the current file of a parser, saved with recorded content so that file
	// paths in a later replay resolve against the same folder.
	class CPublicState : public virtual Serialization::ISerializable
	{
	public:
		explicit CPublicState(CSkinParser* parser) : m_Parser(parser) {}
		// "rootFilePath", then "currentFile"; true when both were written.
		bool Serialize(Serialization::IWriteDataStream& stream) const override;
		// A missing value leaves its string empty; true when both were read.
		bool DeSerialize(const Serialization::IReadDataStream& stream) override;

	private:
		CSkinParser* m_Parser;
	};

	// Bounds on what one parse may do.
	static const int kMaxIncludeDepth = 16;
	static const int kMaxDefinitionChain = 64;
	static const int kMaxRepeatCount = 100000;
	static const int kMaxTemplateNesting = 256;
	// Levels of elements in a document, its included files counted where they are included. The
	// XML library's work per element grows with the depth, so a file is not read past it.
	static const int kMaxDocumentDepth = 256;
	static const int32_t kMaxDispatchedElements = 250000;
	// Stack that nested elements, replays and includes may take before deeper ones are refused.
	static const size_t kMaxStackUse = 2u << 20;
	// Entity expansions the XML library allows in one document.
	static const unsigned int kMaxEntityExpansions = 1000;

	// Entries that the skin models may register while one budget is current (objects, their info
	// entries and limit parameters): what a file may cost in memory.
	static const int32_t kMaxRegisteredObjects = 100000;

	// The elements that may be dispatched for one file: its parse and every collection item read
	// because of it share one budget, as do the items that one count change reads. Recorded content
	// replayed by several parsers would otherwise multiply the bound by the number of replays. The
	// objects registered meanwhile are counted too; when they run out, so do the elements.
	class CElementBudget
	{
	public:
		explicit CElementBudget(int32_t elements = kMaxDispatchedElements,
		                        int32_t objects = kMaxRegisteredObjects)
		    : m_Limit(elements), m_Used(0), m_ObjectLimit(objects), m_ObjectsUsed(0)
		{
		}

		// Counts one element; false when it lies beyond the budget.
		bool Take()
		{
			if (m_Used < INT32_MAX)
				++m_Used;
			return m_Used < m_Limit;
		}
		// True once an element was refused.
		bool IsExhausted() const { return m_Used >= m_Limit; }
		// Counts one registered object; false when it lies beyond the budget, and then no further
		// element is dispatched either. firstRefusal tells the one caller that is to say so.
		bool TakeObject(bool& firstRefusal)
		{
			firstRefusal = m_ObjectsUsed == m_ObjectLimit;
			if (m_ObjectsUsed < m_ObjectLimit)
			{
				++m_ObjectsUsed;
				return true;
			}
			if (m_ObjectsUsed < INT32_MAX)
				++m_ObjectsUsed;
			m_Used = m_Limit;
			return false;
		}
		// True once an object was refused: the refusal was reported where it happened.
		bool AreObjectsExhausted() const { return m_ObjectsUsed > m_ObjectLimit; }
		int32_t GetObjectLimit() const { return m_ObjectLimit; }
		void Reset()
		{
			m_Used = 0;
			m_ObjectsUsed = 0;
		}

		// The budget of the parse or count change running on the calling thread; null when none.
		static CElementBudget* GetCurrent();

	private:
		int32_t m_Limit;
		int32_t m_Used;
		int32_t m_ObjectLimit;
		int32_t m_ObjectsUsed;
	};

	// Makes a budget the thread's current one while the scope lives. A null budget keeps the current
	// one, or makes a full budget of the scope's own current when there is none.
	class CElementBudgetScope
	{
	public:
		explicit CElementBudgetScope(CElementBudget* budget);
		~CElementBudgetScope();
		CElementBudgetScope(const CElementBudgetScope&) = delete;
		CElementBudgetScope& operator=(const CElementBudgetScope&) = delete;

	private:
		CElementBudget m_Own;
		CElementBudget* m_Previous;
	};

	// The log is not owned and may be null.
	explicit CSkinParser(Core::IMessageLog* log);
	~CSkinParser() override;
	CSkinParser(const CSkinParser&) = delete;
	CSkinParser& operator=(const CSkinParser&) = delete;

	// Reads the file and everything it includes; true when no element failed and no XML error
	// occurred. Variables defined before are visible during the parse and gone after it. The parse's
	// budget is the thread's current one while it runs.
	bool Parse(const char* path);

	// Dispatches from now on count against the budget (not owned; it must outlive its use here);
	// null returns to the parser's own budget, which each Parse starts full.
	void SetElementBudget(CElementBudget* budget) { m_Budget = budget != nullptr ? budget : &m_OwnBudget; }
	CElementBudget& GetElementBudget() const { return *m_Budget; }

	// The parser owns the commands; a registration replaces (and deletes) an earlier one of the
	// name; a null name deletes the command and gives false.
	bool RegisterElementBeginHandler(const char* name, TBeginCommand* command);
	bool RegisterElementEndHandler(const char* name, TEndCommand* command);
	void UnregisterElementBeginHandler(const char* name);
	void UnregisterElementEndHandler(const char* name);
	void ClearElementHandlers();
	// Clears the handlers and registers the reserved elements again.
	void ResetElementHandlers();
	// Null or "" switches the root check off.
	void SetRootElementName(const char* name);
	// A null value is stored as the empty text.
	void DefineVariable(const char* name, const char* value);

	// Starts recording the elements inside the current element (nothing when a recording runs);
	// the attributes are handed back, not owned, by EndContentRecording.
	void BeginContentRecording(Containers::CNamedAttributes* attributes);
	// The recorded tree, owned by the caller (null without a recording); *attributes receives the
	// pointer given at the begin.
	IParsedTemplate* EndContentRecording(Containers::CNamedAttributes** attributes);

	// The last element name read from a file; "" before any.
	const char* GetCurrentElementName() const { return m_CurrentElementName.GetString(); }
	CPublicState& GetPublicState() { return m_PublicState; }
	const char* GetRootFolderPath() const { return m_RootFolderPath.GetString(); }
	const char* GetCurrentFilePath() const { return m_CurrentFilePath.GetString(); }

	// Existence of a file, asked of the file system once per path text and cached until
	// ClearFileCache.
	bool FileExists(const char* path);
	void ClearFileCache();
	// Changes at every ClearFileCache: what was derived from the cached answers is stale then.
	unsigned long GetFileCacheGeneration() const { return m_FileCacheGeneration; }

	// File-path attributes (relative to the root folder); new[] texts owned by the caller.
	char* FindFilePathAttribute(const Containers::IConstNamedAttributes& attributes, const TNameParts& parts);
	char* FindFilePathAttributeCombination(const Containers::IConstNamedAttributes& attributes,
	                                       const TNameParts& partsA, const TNameParts& partsB);
	char* GetDerivedFilePathAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
	                                  const char* suffix, const char* text);

	bool BeginElement(const char* name, const Containers::IConstNamedAttributes& attributes) override;
	bool EndElement(const char* name) override;

	// SAX2 events of the XML library.
	void characters(const XMLCh* const chars, const XMLSize_t length) override;
	void endElement(const XMLCh* const uri, const XMLCh* const localname, const XMLCh* const qname) override;
	void resetDocument() override;
	void setDocumentLocator(const xercesc::Locator* const locator) override;
	void startElement(const XMLCh* const uri, const XMLCh* const localname, const XMLCh* const qname,
	                  const xercesc::Attributes& attrs) override;
	void error(const xercesc::SAXParseException& exc) override;
	void fatalError(const xercesc::SAXParseException& exc) override;
	void warning(const xercesc::SAXParseException& exc) override;
	void resetErrors() override;

private:
	// What the begin of an open element did, so that its end undoes exactly that.
	enum EOpenElement : uint8_t
	{
		kOpenHandler,  // went to the handler step: the level was raised
		kOpenSkipped,  // refused before any handler: nothing to undo
		kOpenBody,     // inside a DEFINE or UNDEFINE body: the level was raised
		kOpenTemplate, // a template instance: an entry of the instance stack
		kOpenRecorded, // recorded as content
		kOpenRaw       // recorded raw into a TEMPLATE or REPEAT body
	};
	struct CTemplateInstanceEntry
	{
		std::unique_ptr<IParsedTemplateInstance> m_Instance;
		// The open elements of the paused body, set aside while the instance's own children are read.
		std::vector<EOpenElement> m_OpenBody;
	};
	struct CLocalVariable
	{
		int m_Level;
		Core::CCharString m_Name;
	};
	struct CNameHash
	{
		size_t operator()(const std::string& text) const;
	};
	template <class C> struct THandlerEntry
	{
		Core::CCharString m_Name;
		std::unique_ptr<C> m_Command;
	};
	template <class C>
	using THandlerMap =
	    std::unordered_map<const char*, std::unique_ptr<THandlerEntry<C>>,
	                       Containers::CNamedAttributes::CNameHash, CoreUtilities::CCharEquals>;

	// What a file read by ParseFile may leave open when it ends early (an XML error).
	struct CFileMark
	{
		int m_DocumentDepth;
		size_t m_OpenElements;
		size_t m_TemplateInstances;
		int m_Level;
		bool m_InDefine;
		bool m_InUndefine;
		bool m_InTemplate;
		bool m_RecordingRepeat;
		bool m_RecordingContent;
	};

	void RegisterReservedElements();
	CFileMark MarkFile() const;
	void UnwindFile(const CFileMark& mark);
	void ResetParseState();
	bool ParseFile(const char* path);
	void AddMessage(int type, const char* text);
	void AddElementMessage(int type, const char* name, const char* text);
	void AddSAXMessage(int type, const char* prefixFormat, const xercesc::SAXParseException& exc);
	bool DispatchBegin(const char* name, Containers::INamedAttributes& attributes);
	bool DispatchEnd(const char* name);
	void PushOpen(EOpenElement kind) { m_OpenElements.push_back(kind); }
	bool IsStackExhausted() const;
	bool IsRefusedByRootCheck(const char* name);
	bool IsBudgetExhausted() const { return m_Budget->IsExhausted(); }
	void RemoveExpiredLocalVariables();
	bool SubstituteVariables(const char* name, Containers::INamedAttributes& attributes);
	bool EvaluateFormulaAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
	                              int& value);
	char* DeriveFilePath(const Containers::IConstNamedAttributes& attributes,
	                     const std::vector<const char*>& parts, size_t n);

	// Reserved elements.
	bool OnInclude(const Containers::IConstNamedAttributes& attributes);
	bool OnIncludeOnce(const Containers::IConstNamedAttributes& attributes);
	bool OnDefineBegin(const Containers::IConstNamedAttributes& attributes);
	bool OnDefineEnd();
	bool OnUndefineBegin(const Containers::IConstNamedAttributes& attributes);
	bool OnUndefineEnd();
	bool OnTemplateBegin(const Containers::IConstNamedAttributes& attributes);
	bool OnTemplateEnd();
	bool OnVariable(const Containers::IConstNamedAttributes& attributes);
	bool OnLocalVariable(const Containers::IConstNamedAttributes& attributes);
	bool OnRepeatBegin(const Containers::IConstNamedAttributes& attributes);
	bool OnRepeatEnd();
	bool OnScript(const Containers::IConstNamedAttributes& attributes);

	std::unordered_map<std::string, bool, CNameHash> m_FileCache;
	unsigned long m_FileCacheGeneration = 0;
	THandlerMap<TBeginCommand> m_BeginHandlers;
	THandlerMap<TEndCommand> m_EndHandlers;
	Core::IMessageLog* m_Log;
	bool m_Success;
	Core::CCharString m_CurrentElementName;
	bool m_RootSeen;
	CDefineParser m_Definitions;
	CTemplateParser m_Templates;
	CTemplateParser m_RepeatRecorder;
	int m_RepeatCount;
	int m_RepeatStart;
	Core::CCharString m_RepeatIndexList;
	Core::CCharString m_RepeatIndexName;
	bool m_RecordingRepeat;
	std::unique_ptr<CTemplateParser> m_ContentRecorder;
	Containers::CNamedAttributes* m_RecordedAttributes;
	int m_RecordingDepth;
	bool m_InDefine;
	bool m_InUndefine;
	bool m_InTemplate;
	xercesc::SAX2XMLReader* m_Reader;
	const xercesc::Locator* m_Locator;
	Containers::CNamedAttributes m_Variables;
	Core::CCharString m_RootElementName;
	Core::CCharString m_CurrentFilePath;
	Core::CCharString m_RootFolderPath;
	std::set<std::string> m_IncludedOnce;
	std::vector<CTemplateInstanceEntry> m_TemplateInstances;
	std::vector<CLocalVariable> m_LocalVariables;
	int m_Level;
	CPublicState m_PublicState;
	// Elements of the files being read that are open now, and whether the reading stopped for good
	// (a document nested too deeply): no file of the parse is read any further.
	int m_DocumentDepth;
	bool m_StopReading;

	// What each open element's begin did, innermost last.
	std::vector<EOpenElement> m_OpenElements;
	// The files being read, outermost first: an include of one of them would never end.
	std::vector<std::string> m_FilesBeingRead;
	int m_DefinitionChain;
	CElementBudget m_OwnBudget;
	CElementBudget* m_Budget;
	bool m_LimitReported;
	// Begin and end dispatches running on the stack, and the frame where the outermost started.
	int m_CallDepth;
	uintptr_t m_StackBase;
	size_t m_StackAllowance;
};

} // namespace SkinEngine
} // namespace Pellix
