// A skin parser over files in a temporary folder, with handlers that trace every begin as
// "B name {a=1 b=2}" (attributes sorted by name) and every end as "E name", and its log as text.
#pragma once

#include "Pellix/CoreUtilities/CMemMessageLog.h"
#include "Pellix/SkinEngine/CSkinParser.h"

#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace PellixTest
{

// "B name {a=1 b=2}": the attributes sorted by name.
inline std::string DescribeElement(const char* name,
                                   const Pellix::Containers::IConstNamedAttributes& attributes)
{
	// The names and values iterators advance together, and only the names iterator's end stops the
	// loop, so the n-th name is paired with the n-th value.
	std::vector<std::pair<std::string, std::string>> pairs;
	std::unique_ptr<Pellix::Containers::IConstValueIterator<const char*>> names(
	    attributes.CreateNamesIterator());
	std::unique_ptr<Pellix::Containers::IConstValueIterator<const char*>> values(
	    attributes.CreateValuesIterator());
	for (names->First(), values->First(); !names->IsEnd(); names->Next(), values->Next())
		pairs.emplace_back(names->GetValue(), values->GetValue());
	// Pairs sort by name and then by value, so the trace does not depend on attribute order: x='2'
	// id='k' gives "B KNOB {id=k x=2}".
	std::sort(pairs.begin(), pairs.end());
	std::string text = std::string("B ") + name + " {";
	for (size_t i = 0; i < pairs.size(); ++i)
		text += (i ? " " : "") + pairs[i].first + "=" + pairs[i].second;
	return text + "}";
}

// A begin command that appends "B name {...}" to a shared trace and returns a fixed result, which
// the parser takes as the begin's success or failure. When given a counter, it counts its own
// deletion, so a test can see when the parser deletes a registered command.
class CTraceBegin : public virtual Pellix::SkinEngine::CSkinParser::TBeginCommand
{
public:
	CTraceBegin(std::string name, std::vector<std::string>* trace, bool result, int* deleted)
	    : m_Name(std::move(name)), m_Trace(trace), m_Result(result), m_Deleted(deleted)
	{
	}
	~CTraceBegin() override
	{
		// TraceOn passes no counter, so only tests that watch deletions pay for it.
		if (m_Deleted)
			++*m_Deleted;
	}
	bool Execute(const Pellix::Containers::IConstNamedAttributes& attributes) override
	{
		// The command's own name is traced, not the element's, so replacing the command under one
		// element changes the line (e.g. "B second {}").
		m_Trace->push_back(DescribeElement(m_Name.c_str(), attributes));
		return m_Result;
	}

private:
	std::string m_Name;
	std::vector<std::string>* m_Trace;
	bool m_Result;
	int* m_Deleted;
};

class CTraceEnd : public virtual Pellix::SkinEngine::CSkinParser::TEndCommand
{
public:
	CTraceEnd(std::string name, std::vector<std::string>* trace) : m_Name(std::move(name)), m_Trace(trace) {}
	bool Execute() override
	{
		m_Trace->push_back("E " + m_Name);
		return true;
	}

private:
	std::string m_Name;
	std::vector<std::string>* m_Trace;
};

class SkinParserFixture : public ::testing::Test
{
protected:
	// m_Log is declared before m_Parser, so it already exists when the parser receives its
	// address.
	SkinParserFixture() : m_Parser(&m_Log) {}

	// Traces begins and ends of these names (FAIL refuses its begin).
	void Trace(std::initializer_list<const char*> names)
	{
		for (const char* name : names)
			TraceOn(m_Parser, name);
	}
	void TraceOn(Pellix::SkinEngine::CSkinParser& parser, const char* name)
	{
		parser.RegisterElementBeginHandler(
		    name, new CTraceBegin(name, &m_Trace, std::string(name) != "FAIL", nullptr));
		parser.RegisterElementEndHandler(name, new CTraceEnd(name, &m_Trace));
	}
	std::string Write(const std::string& name, const std::string& content)
	{
		const std::string path = m_Folder.PathOf(name);
		// Creating the parent folders first lets tests write names such as "sub/inc.xml".
		std::filesystem::create_directories(std::filesystem::path(path).parent_path());
		return m_Folder.WriteFile(name, content);
	}
	// Every parse rewrites main.xml in the temporary folder, and files written beside it can be
	// included by relative name.
	bool ParseText(const std::string& content) { return m_Parser.Parse(Write("main.xml", content).c_str()); }
	std::string TraceText() const
	{
		std::string text;
		for (const std::string& line : m_Trace)
			text += (text.empty() ? "" : ", ") + line;
		return text;
	}
	// One line per message: "E text", "W text" or "I text".
	std::string LogText() const
	{
		std::string text;
		for (int i = 0; i < m_Log.GetMessagesCount(); ++i)
		{
			const auto& message = m_Log.GetMessageAt(i);
			// Types 0 and 1 print as E and W; any other type prints as I.
			const char kind = message.GetType() == 0 ? 'E' : message.GetType() == 1 ? 'W' : 'I';
			text += (text.empty() ? "" : "\n") + std::string(1, kind) + " " + message.GetText();
		}
		return text;
	}
	// Only the trace and the log are emptied: registered handlers and the parser's settings carry
	// over to the next parse.
	void Clear()
	{
		m_Trace.clear();
		m_Log.Clear();
	}

	CTempFolder m_Folder;
	Pellix::CoreUtilities::CMemMessageLog m_Log;
	std::vector<std::string> m_Trace;
	// Declared last, so it is destroyed first, and the commands it deletes go before m_Trace and
	// m_Log, to which they point.
	Pellix::SkinEngine::CSkinParser m_Parser;
};

} // namespace PellixTest
