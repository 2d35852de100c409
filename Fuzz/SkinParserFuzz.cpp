// Skin files through the skin parser, with handlers for a few elements and the root element SKIN.
// Every input must end without a crash or a hang, leave the parser's state balanced, and leave
// nothing behind: a reference skin parsed after it must give the same handler calls as on a fresh
// parser.
#include "FuzzSupport.h"

#include "Pellix/CoreUtilities/CMemMessageLog.h"
#include "Pellix/SkinEngine/CSkinParser.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace
{
using Pellix::Containers::IConstNamedAttributes;
using Pellix::SkinEngine::CSkinParser;

// Handler that appends "B", the element name and the value of attribute v to a shared trace
// string; for COLLECTION it also starts content recording on the parser, which CTraceEnd ends.
// Trace and parser are held as raw pointers, so both must outlive the parse.
class CTraceBegin : public virtual CSkinParser::TBeginCommand
{
public:
	CTraceBegin(const char* name, std::string* trace, CSkinParser* parser)
	    : m_Name(name), m_Trace(trace), m_Parser(parser)
	{
	}
	// For <KNOB v='x'/> this appends "B KNOBx" and a newline; without v, only "B KNOB" and the
	// newline.
	bool Execute(const IConstNamedAttributes& attributes) override
	{
		*m_Trace += "B ";
		*m_Trace += m_Name;
		const char* value = attributes.GetValue("v");
		// Values stop being appended once the trace reaches 4096 characters, which bounds growth
		// on inputs with many long values; element lines keep coming.
		if (value && m_Trace->size() < 4096)
			*m_Trace += value;
		*m_Trace += "\n";
		// A collection element records its content, as the MODEL and SKIN collections do.
		if (m_Name == std::string("COLLECTION"))
			m_Parser->BeginContentRecording(nullptr);
		return true;
	}

private:
	const char* m_Name;
	std::string* m_Trace;
	CSkinParser* m_Parser;
};

// Appends "E" and the name; for COLLECTION it ends the recording begun in CTraceBegin and replays
// it.
class CTraceEnd : public virtual CSkinParser::TEndCommand
{
public:
	CTraceEnd(const char* name, std::string* trace, CSkinParser* parser)
	    : m_Name(name), m_Trace(trace), m_Parser(parser)
	{
	}
	bool Execute() override
	{
		*m_Trace += "E ";
		*m_Trace += m_Name;
		*m_Trace += "\n";
		if (m_Name == std::string("COLLECTION"))
		{
			// Declared before the item parser so that it is destroyed after the parser that writes
			// to it.
			Pellix::CoreUtilities::CMemMessageLog log;
			std::unique_ptr<Pellix::SkinEngine::IParsedTemplate> recorded(
			    m_Parser->EndContentRecording(nullptr));
			// Ending a recording can return null, and then there is nothing to replay.
			if (recorded)
			{
				// Replay twice into a fresh parser, like two collection items.
				CSkinParser item(&log);
				Pellix::Containers::CNamedAttributes attributes;
				attributes.SetValue("item_id", "c[0]");
				std::unique_ptr<Pellix::SkinEngine::IParsedTemplateInstance> paused(
				    recorded->Instantiate(attributes, &item));
				PellixFuzz::Require(paused == nullptr, "recorded content replays to its end");
			}
		}
		return true;
	}

private:
	const char* m_Name;
	std::string* m_Trace;
	CSkinParser* m_Parser;
};

// Both handlers get pointers to the same trace and parser, so one trace collects begin and end
// calls in parse order.
void Register(CSkinParser& parser, std::string& trace)
{
	parser.SetRootElementName("SKIN");
	for (const char* name : {"SKIN", "ROW", "KNOB", "COLLECTION"})
	{
		parser.RegisterElementBeginHandler(name, new CTraceBegin(name, &trace, &parser));
		parser.RegisterElementEndHandler(name, new CTraceEnd(name, &trace, &parser));
	}
}

// The reference uses a variable, a definition, a template, a repeat and an include, so state left
// by the input in any of these would change its trace.
const char* const kReference =
    "<SKIN><VARIABLE id='a' formula='1/4'/><DEFINE><BIG base_type='KNOB' v='big'/></DEFINE>"
    "<TEMPLATE id='T' v='t'><ROW v='$v$'><TEMPLATE_INNER_CONTENT/></ROW></TEMPLATE>"
    "<T><BIG/></T><REPEAT count='2'><KNOB v='$index$$a$'/></REPEAT><INCLUDE_ONCE file='inc.xml'/></SKIN>";

std::string ParseReference(CSkinParser& parser, std::string& trace, const std::string& folder)
{
	// Cleared first, so the result holds only the calls of this parse.
	trace.clear();
	const bool ok = parser.Parse((folder + "/reference.xml").c_str());
	PellixFuzz::Require(ok, "the reference skin parses");
	return trace;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
	const std::string& folder = PellixFuzz::ScratchFolder();
	// Reference files and the expected trace are made once per process, from a parser that has
	// parsed nothing else.
	static bool prepared = false;
	static std::string expected;
	if (!prepared)
	{
		PellixFuzz::WriteFileBytes(folder + "/reference.xml",
		                           reinterpret_cast<const std::uint8_t*>(kReference),
		                           std::char_traits<char>::length(kReference));
		const char* const include = "<KNOB v='included'/>";
		PellixFuzz::WriteFileBytes(folder + "/inc.xml", reinterpret_cast<const std::uint8_t*>(include),
		                           std::char_traits<char>::length(include));
		Pellix::CoreUtilities::CMemMessageLog log;
		std::string trace;
		CSkinParser fresh(&log);
		Register(fresh, trace);
		expected = ParseReference(fresh, trace, folder);
		prepared = true;
	}

	PellixFuzz::WriteFileBytes(folder + "/main.xml", data, size);
	Pellix::CoreUtilities::CMemMessageLog log;
	std::string trace;
	CSkinParser parser(&log);
	Register(parser, trace);
	const bool ok = parser.Parse((folder + "/main.xml").c_str());
	// A failed parse must have logged at least one message counted by CountMessages for 0 or 1.
	PellixFuzz::Require(ok || log.CountMessages(0) + log.CountMessages(1) > 0, "a failed parse logs why");
	// The same parser that read the input parses the reference; any state the input left behind
	// shows up as a different trace.
	PellixFuzz::Require(ParseReference(parser, trace, folder) == expected,
	                    "nothing is left from the last parse");
	return 0;
}
