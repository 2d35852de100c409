/*
 * Reads skin XML files through the Xerces SAX2 reader, one piece at a time, and turns each start
 * and end of an element into a call of DispatchBegin or DispatchEnd. Those two functions pick one
 * case from the parser's state: the budget or stack limit, a REPEAT or TEMPLATE body being
 * recorded, a DEFINE or UNDEFINE body, the root check, a definition, a template instance, content
 * recording, or a registered handler. Each begin pushes a record of what it did onto
 * m_OpenElements, so that the matching end undoes exactly that. INCLUDE elements call ParseFile
 * again from inside a handler, and replays enter through BeginElement and EndElement, so every
 * file-level value is saved and restored around a nested read. Parse resets all per-parse state
 * both before and after its run.
 */
#include "Pellix/SkinEngine/CSkinParser.h"

#include "Pellix/Containers/NamedAttributesFunctions.h"
#include "Pellix/Serialization/IDataStream.h"
#include "Pellix/SkinEngine/CXMLLibrary.h"
#include "Pellix/SkinEngine/CXMLNamedAttributes.h"
#include "Pellix/System/CFilePath.h"
#include "Pellix/System/ReadRegularFile.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLPScanToken.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <pthread.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace Pellix
{
namespace SkinEngine
{

namespace
{
// A skin file is read whole into memory before the XML library sees it, so that device files,
// pipes and huge files are refused instead of blocking or exhausting memory.
const std::size_t kMaxFileSize = 64 << 20;

// The address of this function's own frame; compared with the frame recorded by the outermost
// dispatch, the difference measures the stack taken since then.
uintptr_t GetFrameAddress()
{
	return reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
}

// The lowest address of the calling thread's stack, 0 when unknown. Thread-local storage may sit at
// the top of a thread's stack, so the stack's size alone does not say how much is left.
uintptr_t GetStackLow()
{
	// 1 means "not asked yet on this thread" and 0 means "unknown", so the system is asked at most
	// once per thread.
	thread_local uintptr_t low = 1;
	if (low == 1)
	{
		// Set before asking, so a failed query is not retried and leaves the stack limit unknown.
		low = 0;
		pthread_attr_t attributes;
		if (pthread_getattr_np(pthread_self(), &attributes) == 0)
		{
			void* address = nullptr;
			size_t size = 0;
			// pthread_attr_getstack gives the lowest address of the stack together with its size.
			if (pthread_attr_getstack(&attributes, &address, &size) == 0)
				low = reinterpret_cast<uintptr_t>(address);
			// The attribute object filled by pthread_getattr_np must be destroyed, but only when
			// that call succeeded.
			pthread_attr_destroy(&attributes);
		}
	}
	return low;
}

// The stack nested dispatches may take from the frame where they start: the bound, or half of what
// is left below that frame when that is smaller (parses also run on threads with small stacks).
size_t GetStackAllowance(uintptr_t base, size_t bound)
{
	const uintptr_t low = GetStackLow();
	// Example: if 1 MiB lies between the base and the low end, half is 512 KiB, which is below the
	// 2 MiB bound, so 512 KiB is the allowance; with 16 MiB left the bound of 2 MiB wins.
	if (low == 0 || base <= low)
		return bound;
	const size_t half = static_cast<size_t>(base - low) / 2;
	return half < bound ? half : bound;
}

// The current budget of this thread, set and restored only by CElementBudgetScope; it is null
// outside any scope.
thread_local CSkinParser::CElementBudget* t_CurrentBudget = nullptr;
} // namespace

CSkinParser::CElementBudget* CSkinParser::CElementBudget::GetCurrent()
{
	return t_CurrentBudget;
}

// The destructor puts m_Previous back, so scopes on one thread must end in the reverse order of
// their start.
CSkinParser::CElementBudgetScope::CElementBudgetScope(CElementBudget* budget) : m_Previous(t_CurrentBudget)
{
	if (budget != nullptr)
		t_CurrentBudget = budget;
	else if (t_CurrentBudget == nullptr)
		t_CurrentBudget = &m_Own;
}

CSkinParser::CElementBudgetScope::~CElementBudgetScope()
{
	t_CurrentBudget = m_Previous;
}

// Each byte is added after multiplying the hash so far by 5, and unsigned overflow wraps around;
// for "ab": 97, then 97*5+98 = 583.
size_t CSkinParser::CNameHash::operator()(const std::string& text) const
{
	size_t hash = 0;
	for (unsigned char c : text)
		hash = 5 * hash + c;
	return hash;
}

bool CSkinParser::CPublicState::Serialize(Serialization::IWriteDataStream& stream) const
{
	// The second write comes before "&& ok", so it is attempted even when the first one failed.
	bool ok = stream.WriteString("rootFilePath", m_Parser->m_RootFolderPath.GetString());
	ok = stream.WriteString("currentFile", m_Parser->m_CurrentFilePath.GetString()) && ok;
	return ok;
}

bool CSkinParser::CPublicState::DeSerialize(const Serialization::IReadDataStream& stream)
{
	// The text handed back is released with delete[]; when nothing was read it stays null, and
	// delete[] of null does nothing.
	char* root = nullptr;
	const bool rootRead = stream.ReadString("rootFilePath", root);
	m_Parser->m_RootFolderPath.Assign(rootRead ? root : "");
	delete[] root;
	char* current = nullptr;
	const bool currentRead = stream.ReadString("currentFile", current);
	m_Parser->m_CurrentFilePath.Assign(currentRead ? current : "");
	delete[] current;
	return rootRead && currentRead;
}

// The stack allowance starts at the full bound; the first outermost dispatch recomputes it from
// the real stack. The budget starts as the parser's own.
CSkinParser::CSkinParser(Core::IMessageLog* log)
    : m_Log(log), m_Success(true), m_RootSeen(false), m_Definitions(log),
      m_Templates("TEMPLATE", "TEMPLATE_INNER_CONTENT", log), m_RepeatRecorder("REPEAT", nullptr, log),
      m_RepeatCount(0), m_RepeatStart(0), m_RecordingRepeat(false), m_RecordedAttributes(nullptr),
      m_RecordingDepth(0), m_InDefine(false), m_InUndefine(false), m_InTemplate(false), m_Reader(nullptr),
      m_Locator(nullptr), m_Level(0), m_PublicState(this), m_DocumentDepth(0), m_StopReading(false),
      m_DefinitionChain(0), m_Budget(&m_OwnBudget), m_LimitReported(false), m_CallDepth(0), m_StackBase(0),
      m_StackAllowance(kMaxStackUse)
{
	// The reserved elements get their handlers at construction, so they exist before any Parse;
	// ResetElementHandlers registers them again.
	RegisterReservedElements();
}

CSkinParser::~CSkinParser()
{
	// Paused replays refer to recorded templates: they go first.
	m_TemplateInstances.clear();
	ClearFileCache();
	ClearElementHandlers();
	m_ContentRecorder.reset();
}

// A null log drops every message. In this file, type 0 is used for errors, 1 for warnings and 2
// for unknown tags.
void CSkinParser::AddMessage(int type, const char* text)
{
	if (m_Log)
		m_Log->AddMessage(type, text, 0);
}

// The name is joined directly to the text, which is why each text passed here starts with ": ".
void CSkinParser::AddElementMessage(int type, const char* name, const char* text)
{
	if (!m_Log)
		return;
	Core::CCharString message(name);
	message.Append(text);
	m_Log->AddMessage(type, message.GetString(), 0);
}

bool CSkinParser::RegisterElementBeginHandler(const char* name, TBeginCommand* command)
{
	// Ownership is taken first, so the command is deleted even when the name is null.
	std::unique_ptr<TBeginCommand> owned(command);
	if (!name)
		return false;
	// emplace never replaces an existing key, so an earlier entry is erased first; erasing it
	// deletes its command and the key text it owned.
	m_BeginHandlers.erase(name);
	std::unique_ptr<THandlerEntry<TBeginCommand>> entry(new THandlerEntry<TBeginCommand>);
	entry->m_Name.Assign(name);
	entry->m_Command = std::move(owned);
	// The key points into the entry's own name string; moving the unique_ptr into the map does not
	// move that string, so the key stays valid while the entry lives.
	const char* key = entry->m_Name.GetString();
	m_BeginHandlers.emplace(key, std::move(entry));
	return true;
}

bool CSkinParser::RegisterElementEndHandler(const char* name, TEndCommand* command)
{
	std::unique_ptr<TEndCommand> owned(command);
	if (!name)
		return false;
	m_EndHandlers.erase(name);
	std::unique_ptr<THandlerEntry<TEndCommand>> entry(new THandlerEntry<TEndCommand>);
	entry->m_Name.Assign(name);
	entry->m_Command = std::move(owned);
	const char* key = entry->m_Name.GetString();
	m_EndHandlers.emplace(key, std::move(entry));
	return true;
}

void CSkinParser::UnregisterElementBeginHandler(const char* name)
{
	if (name)
		m_BeginHandlers.erase(name);
}

void CSkinParser::UnregisterElementEndHandler(const char* name)
{
	if (name)
		m_EndHandlers.erase(name);
}

// This also removes the reserved elements; ResetElementHandlers is the way to get them back.
void CSkinParser::ClearElementHandlers()
{
	m_BeginHandlers.clear();
	m_EndHandlers.clear();
}

void CSkinParser::ResetElementHandlers()
{
	ClearElementHandlers();
	RegisterReservedElements();
}

void CSkinParser::SetRootElementName(const char* name)
{
	m_RootElementName.Assign(name);
}

void CSkinParser::DefineVariable(const char* name, const char* value)
{
	m_Variables.SetValue(name, value ? value : "");
}

// The cache key is the exact text of the path, so two spellings of one file are asked separately;
// negative answers are cached as well.
bool CSkinParser::FileExists(const char* path)
{
	if (!path || !*path)
		return false;
	const std::string key(path);
	const auto found = m_FileCache.find(key);
	if (found != m_FileCache.end())
		return found->second;
	const bool exists = System::FileExists(path);
	m_FileCache.emplace(key, exists);
	return exists;
}

void CSkinParser::ClearFileCache()
{
	m_FileCache.clear();
	// The generation counter is unsigned, so it wraps instead of overflowing.
	++m_FileCacheGeneration;
}

void CSkinParser::ResetParseState()
{
	// Paused replays refer to recorded templates and to this parser: they go before the templates.
	m_TemplateInstances.clear();
	m_Templates.Reset();
	m_RepeatRecorder.Reset();
	m_RepeatCount = 0;
	m_RepeatStart = 0;
	m_RepeatIndexList.Clear();
	m_RepeatIndexName.Clear();
	m_RecordingRepeat = false;
	m_ContentRecorder.reset();
	m_RecordedAttributes = nullptr;
	m_RecordingDepth = 0;
	// Forgetting the INCLUDE_ONCE files lets the next parse read them again.
	m_IncludedOnce.clear();
	m_RootSeen = false;
	m_InDefine = false;
	m_InUndefine = false;
	m_InTemplate = false;
	m_Level = 0;
	m_DocumentDepth = 0;
	m_StopReading = false;
	m_LocalVariables.clear();
	m_OpenElements.clear();
	m_FilesBeingRead.clear();
	m_DefinitionChain = 0;
	// A shared budget belongs to whoever shares it.
	m_OwnBudget.Reset();
	m_LimitReported = false;
}

bool CSkinParser::Parse(const char* path)
{
	// A parse left unfinished (a fatal XML error inside a template instance, a REPEAT or a
	// recording) must not leak its state into this one.
	ResetParseState();
	m_Success = true;
	bool result = false;
	// Collection items read during the parse count against its budget.
	const CElementBudgetScope budget(m_Budget);
	// The library is initialised on every parse; a failure leaves the result false and gives only
	// a generic message.
	if (!CXMLLibrary::Initialize())
		AddMessage(0, "Unknown internal error");
	else
	{
		Core::CCharString normalised(path);
		System::NormalizePath(normalised);
		// The folder of the normalised path becomes the root folder for this parse; AddSAXMessage
		// also shortens file names relative to it.
		m_RootFolderPath.Attach(System::GetFolderPath(normalised));
		// The raw path is passed on, because ParseFile normalises it itself.
		result = ParseFile(path);
	}
	// Definitions, state, variables (including those set by DefineVariable before Parse) and the
	// root folder are all cleared, so the next Parse starts empty.
	m_Definitions.ClearDefinitions();
	ResetParseState();
	m_Variables.Clear();
	m_RootFolderPath.Clear();
	return result;
}

bool CSkinParser::ParseFile(const char* path)
{
	// ParseFile runs again for each INCLUDE, so the including file's path and locator are saved
	// here and restored at the end.
	const Core::CCharString savedPath(m_CurrentFilePath);
	const xercesc::Locator* const savedLocator = m_Locator;
	Core::CCharString normalised(path);
	System::NormalizePath(normalised);
	m_CurrentFilePath.Assign(normalised);

	bool result = false;
	std::vector<char> content;
	System::EFileReadResult read = System::kFileReadFailed;
	bool beingRead = false;
	// Each file being read is compared by its normalised path, so a file that includes itself
	// under another spelling is still caught.
	for (const std::string& open : m_FilesBeingRead)
		beingRead = beingRead || open == normalised.GetString();
	// The checks run in order, and the first that fails gives the message. With kMaxIncludeDepth
	// at 16, a 17th nested file is refused.
	if (!FileExists(path))
		AddElementMessage(0, path ? path : "", ": file does not exist");
	// Collection items replay INCLUDE elements into parsers that never ran Parse.
	else if (!CXMLLibrary::Initialize())
		AddMessage(0, "Unknown internal error");
	else if (beingRead)
		AddElementMessage(0, path, ": the file includes itself; it is not read again");
	else if (static_cast<int>(m_FilesBeingRead.size()) >= kMaxIncludeDepth)
		AddElementMessage(0, path, ": includes are nested too deeply; the file is not read");
	else if ((read = System::ReadRegularFile(path, kMaxFileSize, content)) != System::kFileReadOK)
	{
		if (read == System::kFileReadNotRegular)
			AddElementMessage(0, path, ": not a regular file");
		else if (read == System::kFileReadTooLarge)
			AddElementMessage(0, path, ": file too large");
		else
			AddElementMessage(0, path, ": file cannot be read");
	}
	else
	{
		// The file goes on the list before reading, so includes nested inside it see it; it comes
		// off once the reading is done.
		m_FilesBeingRead.push_back(normalised.GetString());
		// The mark is taken before any element of this file, so UnwindFile can return to the state
		// at the file's start.
		const CFileMark mark = MarkFile();
		// A nested ParseFile puts its own reader into m_Reader, so the including file's reader is
		// saved and put back afterwards.
		xercesc::SAX2XMLReader* const savedReader = m_Reader;
		try
		{
			// Each file gets its own reader, owned here, which is destroyed when the try block
			// ends, whether normally or by an exception.
			std::unique_ptr<xercesc::SAX2XMLReader> reader(xercesc::XMLReaderFactory::createXMLReader());
			// Skins are untrusted: nothing outside the file is loaded, and entity expansion is bounded.
			reader->setFeature(xercesc::XMLUni::fgXercesLoadExternalDTD, false);
			reader->setFeature(xercesc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
			xercesc::SecurityManager security;
			security.setEntityExpansionLimit(kMaxEntityExpansions);
			reader->setProperty(xercesc::XMLUni::fgXercesSecurityManager, &security);
			// This parser receives both the element events and the errors of the reader.
			reader->setContentHandler(this);
			reader->setErrorHandler(this);
			m_Reader = reader.get();
			// The buffer is not copied into the source, which is fine because content is declared
			// outside the try block and outlives the parse.
			xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(content.data()),
			                                  content.size(), "skin");
			// Read piece by piece, so that the reading can stop where the document turns hostile.
			xercesc::XMLPScanToken token;
			// parseFirst and parseNext return after each piece, so m_StopReading, set in
			// startElement, is checked between pieces. parseReset ends a scan that was left
			// unfinished.
			bool more = !m_StopReading && reader->parseFirst(source, token);
			while (more && !m_StopReading)
				more = reader->parseNext(token);
			if (more)
				reader->parseReset(token);
			// The result is true only when no error or failed element was seen and the reading was
			// not stopped.
			result = m_Success && !m_StopReading;
		}
		catch (const xercesc::OutOfMemoryException&)
		{
			AddMessage(0, "Out of memory");
			m_Success = false;
		}
		catch (...)
		{
			AddMessage(0, "Internal error");
			m_Success = false;
		}
		// The reader, the list of files being read and the open-element state are all restored on
		// both the success and the exception paths.
		m_Reader = savedReader;
		m_FilesBeingRead.pop_back();
		UnwindFile(mark);
	}
	// This restore also runs for the branches that never read the file.
	m_CurrentFilePath.Assign(savedPath);
	m_Locator = savedLocator;
	return result;
}

CSkinParser::CFileMark CSkinParser::MarkFile() const
{
	return CFileMark{m_DocumentDepth,
	                 m_OpenElements.size(),
	                 m_TemplateInstances.size(),
	                 m_Level,
	                 m_InDefine,
	                 m_InUndefine,
	                 m_InTemplate,
	                 m_RecordingRepeat,
	                 m_ContentRecorder != nullptr};
}

void CSkinParser::UnwindFile(const CFileMark& mark)
{
	// A file that ended early leaves its open elements behind; the including file's elements must
	// not meet them at their ends. Their ends never came, so their end handlers do not run.
	m_DocumentDepth = mark.m_DocumentDepth;
	if (m_OpenElements.size() > mark.m_OpenElements)
		m_OpenElements.resize(mark.m_OpenElements);
	// Popping an instance entry destroys that instance, which was opened inside this file.
	while (m_TemplateInstances.size() > mark.m_TemplateInstances)
		m_TemplateInstances.pop_back();
	// Only a deeper level is lowered; the local variables set at the levels above the mark are
	// removed with it.
	if (m_Level > mark.m_Level)
	{
		m_Level = mark.m_Level;
		RemoveExpiredLocalVariables();
	}
	m_InDefine = mark.m_InDefine;
	m_InUndefine = mark.m_InUndefine;
	// A TEMPLATE, REPEAT or content recording is closed only if it started inside this file; one
	// that was already running when the file began stays open.
	if (m_InTemplate && !mark.m_InTemplate)
	{
		m_Templates.CloseAll();
		m_InTemplate = false;
	}
	if (m_RecordingRepeat && !mark.m_RecordingRepeat)
	{
		m_RepeatRecorder.Reset();
		m_RepeatCount = 0;
		m_RepeatStart = 0;
		m_RepeatIndexList.Clear();
		m_RepeatIndexName.Clear();
		m_RecordingRepeat = false;
	}
	if (m_ContentRecorder && !mark.m_RecordingContent)
	{
		m_ContentRecorder.reset();
		m_RecordedAttributes = nullptr;
		m_RecordingDepth = 0;
	}
}

void CSkinParser::AddSAXMessage(int type, const char* prefixFormat, const xercesc::SAXParseException& exc)
{
	const XMLFileLoc line = exc.getLineNumber();
	Core::CCharString message;
	// The line number is clamped to INT_MAX, because the format takes an int.
	message.Format(prefixFormat, line > static_cast<XMLFileLoc>(INT_MAX) ? INT_MAX : static_cast<int>(line));
	Core::CCharString text;
	TranscodeXMLText(exc.getMessage(), text);
	message.Append(text);
	message.Append(" (");
	Core::CCharString file(m_CurrentFilePath);
	Core::CCharString folder(m_RootFolderPath);
	// A trailing slash is removed from the folder before the path is made relative; if that fails,
	// the full current path is shown.
	if (folder.GetLength() > 0 && folder.GetString()[folder.GetLength() - 1] == '/')
		folder.Truncate(folder.GetLength() - 1);
	if (!System::MakeRelativePath(file, folder.GetString()))
		file.Assign(m_CurrentFilePath);
	message.Append(file);
	message.Append(")");
	AddMessage(type, message.GetString());
}

// Text between tags is not used by any skin element.
void CSkinParser::characters(const XMLCh* const, const XMLSize_t) {}

void CSkinParser::resetDocument() {}

void CSkinParser::resetErrors() {}

// A nested file's reader replaces the locator; ParseFile puts the outer one back.
void CSkinParser::setDocumentLocator(const xercesc::Locator* const locator)
{
	m_Locator = locator;
}

// Errors and fatal errors make the parse fail; warnings only log a message.
void CSkinParser::error(const xercesc::SAXParseException& exc)
{
	m_Success = false;
	AddSAXMessage(0, "line %d: ", exc);
}

void CSkinParser::fatalError(const xercesc::SAXParseException& exc)
{
	m_Success = false;
	AddSAXMessage(0, "Fatal error line %d: ", exc);
}

void CSkinParser::warning(const xercesc::SAXParseException& exc)
{
	AddSAXMessage(1, "%d: ", exc);
}

void CSkinParser::startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qname,
                               const xercesc::Attributes& attrs)
{
	// The name is kept apart from the current element name, which files read by this element's
	// handler overwrite.
	if (m_StopReading)
		return;
	const CXMLText name(qname);
	m_CurrentElementName.Assign(name.Get(), false);
	// m_DocumentDepth is not reset per file, so the limit counts the elements of included files
	// where they are included. The 257th level stops the reading of every file in the parse.
	if (m_DocumentDepth >= kMaxDocumentDepth)
	{
		m_StopReading = true;
		m_Success = false;
		AddElementMessage(0, name.Get(),
		                  ": elements are nested more than 256 levels deep; the file is not read further");
		return;
	}
	++m_DocumentDepth;
	CXMLNamedAttributes attributes;
	const XMLSize_t count = attrs.getLength();
	// The Xerces attributes are copied into a named set that the dispatch may change.
	for (XMLSize_t i = 0; i < count; ++i)
		attributes.AddAttribute(attrs.getQName(i), attrs.getValue(i));
	// The result is not needed here, because DispatchBegin already folds it into m_Success.
	DispatchBegin(name.Get(), attributes);
}

void CSkinParser::endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qname)
{
	// After a stop, ends are ignored too; UnwindFile trims the open records they leave behind.
	if (m_StopReading)
		return;
	// The guard keeps the depth at zero when an end arrives without a counted begin.
	if (m_DocumentDepth > 0)
		--m_DocumentDepth;
	const CXMLText name(qname);
	DispatchEnd(name.Get());
}

bool CSkinParser::BeginElement(const char* name, const Containers::IConstNamedAttributes& attributes)
{
	// Definitions and variables change the attributes in place: a replay's set is the replay's own.
	Containers::CNamedAttributes copy(attributes);
	return DispatchBegin(name ? name : "", copy);
}

bool CSkinParser::EndElement(const char* name)
{
	return DispatchEnd(name ? name : "");
}

// Stacks are taken to grow downward. Example: 0x300000 bytes used since the base against a
// 0x200000 allowance means the stack is exhausted.
bool CSkinParser::IsStackExhausted() const
{
	const uintptr_t here = GetFrameAddress();
	return m_StackBase > here && m_StackBase - here > m_StackAllowance;
}

void CSkinParser::RemoveExpiredLocalVariables()
{
	// Entries are kept innermost last and each carries the level at which it was set. Those above
	// the current level leave m_Variables; the loop stops at the first entry still in scope.
	while (!m_LocalVariables.empty() && m_Level < m_LocalVariables.back().m_Level)
	{
		m_Variables.RemoveValue(m_LocalVariables.back().m_Name.GetString());
		m_LocalVariables.pop_back();
	}
}

bool CSkinParser::SubstituteVariables(const char* name, Containers::INamedAttributes& attributes)
{
	bool tooLong = false;
	// Variables are marked with '$' in attribute values, and a value may not grow past
	// CTemplateNode::kMaxValueLength.
	Containers::SubstituteInAttributeValues(m_Variables, attributes, '$', CTemplateNode::kMaxValueLength,
	                                        tooLong);
	if (tooLong)
		AddElementMessage(0, name,
		                  ": an attribute value grows too long with its variables; it is left as written");
	return !tooLong;
}

bool CSkinParser::IsRefusedByRootCheck(const char* name)
{
	// An empty root name switches the check off. Otherwise only the first element is checked,
	// because m_RootSeen is set even when it is refused. Example: with root "Skin", a first "Skin"
	// passes and any later "Skin" is refused.
	if (m_RootElementName.GetLength() == 0)
		return false;
	if (!m_RootSeen)
	{
		m_RootSeen = true;
		if (m_RootElementName == name)
			return false;
		Core::CCharString message("Invalid file: root element must be '");
		message.Append(m_RootElementName);
		message.Append("'");
		AddMessage(0, message.GetString());
		return true;
	}
	if (m_RootElementName != name)
		return false;
	Core::CCharString message("Invalid file: '");
	message.Append(m_RootElementName);
	message.Append("' is reserved for root element");
	AddMessage(0, message.GetString());
	return true;
}

bool CSkinParser::DispatchBegin(const char* name, Containers::INamedAttributes& attributes)
{
	// The first dispatch of an outermost call records the base frame; dispatches nested in
	// handlers, replays or includes measure their stack use from it.
	if (m_CallDepth++ == 0)
	{
		m_StackBase = GetFrameAddress();
		m_StackAllowance = GetStackAllowance(m_StackBase, kMaxStackUse);
	}
	bool result = true;
	// Take counts each element, including refused ones, so an exhausted budget stays exhausted.
	const bool withinBudget = m_Budget->Take();

	// The order of the cases matters: limits first, then raw recording, which captures even
	// reserved elements, then bodies, the root check, definitions, and the last steps. Each case
	// pushes one record, except the definition case, whose nested call pushes it.
	if (!withinBudget || IsStackExhausted())
	{
		// Endless expansions (nested repeats, templates within templates) and nestings that would
		// exhaust the stack end here; the rest of the file is still read.
		if (!m_LimitReported)
		{
			m_LimitReported = true;
			// Objects that ran out were reported where they were refused.
			if (withinBudget || !m_Budget->AreObjectsExhausted())
				AddElementMessage(0, name,
				                  !withinBudget
				                      ? ": the skin expands to too many elements; the rest is ignored"
				                      : ": elements, templates or repeats are nested too deeply; the deeper "
				                        "ones are ignored");
		}
		// A skipped record makes the end only pop, so no handler or level change runs for it.
		PushOpen(kOpenSkipped);
		result = false;
	}
	else if (m_RecordingRepeat)
	{
		m_RepeatRecorder.AddElement(name, attributes);
		PushOpen(kOpenRaw);
		// The recorder drops elements nested too deeply, and each such element counts as a
		// failure.
		result = !m_RepeatRecorder.IsDropping();
	}
	else if (m_InDefine)
	{
		++m_Level;
		PushOpen(kOpenBody);
		// Any name with a begin handler is refused, not only the reserved names.
		if (m_BeginHandlers.find(name) != m_BeginHandlers.end())
		{
			AddElementMessage(
			    0, name,
			    ": you cannot redefine reserved elements. Please choose another name for your definition");
			result = false;
		}
		else
		{
			SubstituteVariables(name, attributes);
			m_Definitions.Define(name, attributes);
		}
	}
	else if (m_InTemplate)
	{
		m_Templates.AddElement(name, attributes);
		PushOpen(kOpenRaw);
		result = !m_Templates.IsDropping();
	}
	else if (m_InUndefine)
	{
		++m_Level;
		PushOpen(kOpenBody);
		m_Definitions.RemoveDefinition(name);
	}
	else if (IsRefusedByRootCheck(name))
	{
		PushOpen(kOpenSkipped);
		result = false;
	}
	else if (const char* base = m_Definitions.ApplyDefinition(name, attributes))
	{
		// The chain bounds how far definitions are followed: a cycle such as A defined as B and B
		// defined as A stops after 64 steps.
		if (m_DefinitionChain >= kMaxDefinitionChain)
		{
			AddElementMessage(0, name,
			                  ": the definitions of this element form a cycle or a chain too long to follow");
			PushOpen(kOpenSkipped);
			result = false;
		}
		else
		{
			// The base dispatch may read files that remove the definition the base name lives in.
			const Core::CCharString baseName(base);
			++m_DefinitionChain;
			// The nested call pushes the record, and its result reaches m_Success inside it.
			DispatchBegin(baseName.GetString(), attributes);
			--m_DefinitionChain;
		}
	}
	else
	{
		// A value that grew too long is left as written, and the element is still dispatched.
		if (!SubstituteVariables(name, attributes))
			result = false;
		if (IParsedTemplate* templ = m_Templates.FindTemplate(name))
		{
			PushOpen(kOpenTemplate);
			// Instantiating may replay body elements that push their own records; the ones still
			// open when the instance pauses are moved into the entry.
			const size_t mark = m_OpenElements.size();
			CTemplateInstanceEntry entry;
			// Beyond 256 nested instantiations, the entry is pushed with no instance, so the
			// element's end still finds an entry to pop.
			if (templ->GetInstantiationDepth() > kMaxTemplateNesting - 1)
			{
				Core::CCharString message("Recursion detected: '");
				message.Append(name);
				message.Append(" has been recursively instantiated more than 256 times.");
				AddMessage(1, message.GetString());
				result = false;
			}
			else
			{
				// The level is raised during the instantiation, so local variables set inside the
				// instance expire when it ends.
				++m_Level;
				entry.m_Instance.reset(templ->Instantiate(attributes, this));
				--m_Level;
				RemoveExpiredLocalVariables();
			}
			// The elements of the body still open at the pause end after the instance's children.
			if (m_OpenElements.size() > mark)
			{
				entry.m_OpenBody.assign(m_OpenElements.begin() + static_cast<std::ptrdiff_t>(mark),
				                        m_OpenElements.end());
				m_OpenElements.resize(mark);
			}
			m_TemplateInstances.push_back(std::move(entry));
		}
		else if (m_ContentRecorder && m_RecordingDepth >= 0)
		{
			++m_RecordingDepth;
			m_ContentRecorder->AddElement(name, attributes);
			PushOpen(kOpenRecorded);
			if (m_ContentRecorder->IsDropping())
			{
				// The content recorder has no log of its own.
				if (!m_LimitReported)
				{
					m_LimitReported = true;
					AddElementMessage(
					    0, name, ": elements nested too deeply to be recorded; the deeper ones are ignored");
				}
				result = false;
			}
		}
		else
		{
			// The level is raised here and lowered at the end. An unknown tag is logged as type 2
			// but does not fail.
			++m_Level;
			PushOpen(kOpenHandler);
			const auto handler = m_BeginHandlers.find(name);
			if (handler != m_BeginHandlers.end())
				result = handler->second->m_Command->Execute(attributes) && result;
			else
			{
				Core::CCharString message("Skipping '");
				message.Append(name);
				message.Append("': unknown tag");
				AddMessage(2, message.GetString());
			}
		}
	}
	// A failure is never cleared during a parse; only Parse sets m_Success back to true.
	m_Success = m_Success && result;
	--m_CallDepth;
	return result;
}

bool CSkinParser::DispatchEnd(const char* name)
{
	if (m_CallDepth++ == 0)
	{
		m_StackBase = GetFrameAddress();
		m_StackAllowance = GetStackAllowance(m_StackBase, kMaxStackUse);
	}
	bool result = true;
	const bool hasRecord = !m_OpenElements.empty();
	// An end with no record left is treated as a handler end, which changes only the level.
	const EOpenElement kind = hasRecord ? m_OpenElements.back() : kOpenHandler;
	const char* base = nullptr;
	if (kind == kOpenRaw)
	{
		m_OpenElements.pop_back();
		// Raw ends go to the recorder that received the raw begins: the REPEAT recorder while one
		// records, otherwise the templates.
		if (m_RecordingRepeat)
			m_RepeatRecorder.EndElement(name);
		else
			m_Templates.EndElement(name);
	}
	else if (kind == kOpenBody)
	{
		m_OpenElements.pop_back();
		--m_Level;
		RemoveExpiredLocalVariables();
	}
	else if (kind == kOpenSkipped)
		m_OpenElements.pop_back();
	else if (!m_InDefine && !m_InUndefine && m_DefinitionChain < kMaxDefinitionChain &&
	         (base = m_Definitions.GetBaseType(name)) != nullptr)
	{
		const Core::CCharString baseName(base);
		++m_DefinitionChain;
		DispatchEnd(baseName.GetString());
		--m_DefinitionChain;
	}
	else if (kind == kOpenTemplate)
	{
		m_OpenElements.pop_back();
		if (!m_TemplateInstances.empty())
		{
			CTemplateInstanceEntry entry(std::move(m_TemplateInstances.back()));
			m_TemplateInstances.pop_back();
			if (entry.m_Instance)
			{
				// The paused body's open records return to the stack before Resume, so the rest of
				// the body finds its records at their ends.
				m_OpenElements.insert(m_OpenElements.end(), entry.m_OpenBody.begin(), entry.m_OpenBody.end());
				entry.m_Instance->Resume();
			}
		}
	}
	else if (kind == kOpenRecorded)
	{
		m_OpenElements.pop_back();
		--m_RecordingDepth;
		if (m_ContentRecorder)
			m_ContentRecorder->EndElement(name);
	}
	else
	{
		// The handler end takes the element's record off first, then runs the end handler, then
		// lowers the level.
		if (hasRecord)
			m_OpenElements.pop_back();
		const auto handler = m_EndHandlers.find(name);
		if (handler != m_EndHandlers.end())
			result = handler->second->m_Command->Execute();
		--m_Level;
		RemoveExpiredLocalVariables();
	}
	m_Success = m_Success && result;
	--m_CallDepth;
	return result;
}

void CSkinParser::BeginContentRecording(Containers::CNamedAttributes* attributes)
{
	if (m_ContentRecorder)
		return;
	// The recorder has no logs and wraps the content in a template with the id "RecordedContent",
	// which EndContentRecording takes back by that id.
	m_ContentRecorder.reset(new CTemplateParser(nullptr, nullptr, nullptr));
	Containers::CNamedAttributes id;
	id.SetValue("id", "RecordedContent");
	m_ContentRecorder->BeginTemplate(id);
	m_RecordedAttributes = attributes;
}

IParsedTemplate* CSkinParser::EndContentRecording(Containers::CNamedAttributes** attributes)
{
	// *attributes is cleared first, so it reads null when no recording ran.
	if (attributes)
		*attributes = nullptr;
	if (!m_ContentRecorder)
		return nullptr;
	m_ContentRecorder->EndTemplate();
	IParsedTemplate* recorded = m_ContentRecorder->TakeTemplate("RecordedContent");
	// The recorder is destroyed only after the tree was taken out of it; the tree now belongs to
	// the caller.
	m_ContentRecorder.reset();
	if (attributes)
		*attributes = m_RecordedAttributes;
	m_RecordedAttributes = nullptr;
	return recorded;
}

} // namespace SkinEngine
} // namespace Pellix
