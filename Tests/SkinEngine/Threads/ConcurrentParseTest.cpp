// A model file (message-loop thread) and a skin (GUI thread) are read at the same time, each by its
// own parser: the XML library is started once, and no parse touches the process locale.
#include "Pellix/CoreUtilities/CMemMessageLog.h"
#include "Pellix/SkinEngine/CSkinParser.h"

#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <clocale>
#include <string>
#include <thread>

using namespace Pellix;
using namespace Pellix::SkinEngine;

namespace
{
// Appends each E's v attribute and a semicolon, so the order of E elements can be compared as one
// string.
class CCountBegin : public virtual CSkinParser::TBeginCommand
{
public:
	explicit CCountBegin(std::string* values) : m_Values(values) {}
	bool Execute(const Containers::IConstNamedAttributes& attributes) override
	{
		*m_Values += attributes.GetValue("v");
		*m_Values += ";";
		return true;
	}
	std::string* m_Values;
};

// Parses the file a number of times with a parser of its own; returns the values seen last time.
std::string ParseRepeatedly(const std::string& path, const char* root, int times, bool* allOk)
{
	CoreUtilities::CMemMessageLog log;
	CSkinParser parser(&log);
	std::string values;
	parser.RegisterElementBeginHandler("E", new CCountBegin(&values));
	parser.SetRootElementName(root);
	*allOk = true;
	// Parse is called before the && is evaluated, so every pass runs even after a failure, and
	// allOk stays false once any pass fails.
	for (int i = 0; i < times; ++i)
	{
		// Cleared each pass, so only the last parse's values are returned.
		values.clear();
		*allOk = parser.Parse(path.c_str()) && *allOk;
	}
	return values;
}
} // namespace

TEST(ConcurrentParse, TwoParsersOnTwoThreadsReadTheirFilesAlikeAndLeaveTheLocaleAlone)
{
	PellixTest::CTempFolder folder;
	const std::string model = folder.WriteFile(
	    "model.model",
	    "<MODEL><VARIABLE id='h' formula='1/2'/><REPEAT count='3'><E v='$index$:$h$'/></REPEAT></MODEL>");
	const std::string skin = folder.WriteFile(
	    "skin.xml", "<SKIN><TEMPLATE id='T' a='x'><E v='$a$'/></TEMPLATE><T/><T a='y'/><E v='z'/></SKIN>");
	// Taken before either thread starts and compared after both have joined.
	const std::string locale = std::setlocale(LC_ALL, nullptr);

	bool modelOk = false;
	bool skinOk = false;
	std::string modelValues;
	std::string skinValues;
	std::thread messageLoop([&] { modelValues = ParseRepeatedly(model, "MODEL", 50, &modelOk); });
	std::thread gui([&] { skinValues = ParseRepeatedly(skin, "SKIN", 50, &skinOk); });
	messageLoop.join();
	gui.join();

	EXPECT_TRUE(modelOk);
	EXPECT_TRUE(skinOk);
	// REPEAT count 3 gives indexes 0 to 2, and formula 1/2 must print as 0.5 with a dot on every
	// pass.
	EXPECT_EQ("0:0.5;1:0.5;2:0.5;", modelValues);
	// T with its default a=x, T with a=y, then the plain E.
	EXPECT_EQ("x;y;z;", skinValues);
	EXPECT_EQ(locale, std::setlocale(LC_ALL, nullptr));
}

namespace
{
// Carries the path into the thread and the result and log text out of it.
struct CDeepParse
{
	std::string m_Path;
	bool m_Result = true;
	std::string m_Log;
};

// Thread entry for pthread_create: parses with its own parser and log, and copies each message as
// a line.
void* RunDeepParse(void* argument)
{
	CDeepParse* parse = static_cast<CDeepParse*>(argument);
	CoreUtilities::CMemMessageLog log;
	CSkinParser parser(&log);
	parse->m_Result = parser.Parse(parse->m_Path.c_str());
	for (int i = 0; i < log.GetMessagesCount(); ++i)
		parse->m_Log += std::string(log.GetMessageAt(i).GetText()) + "\n";
	return nullptr;
}
} // namespace

TEST(ConcurrentParse, DeepNestingOnAThreadWithASmallStackIsRefusedBeforeTheStackRunsOut)
{
	PellixTest::CTempFolder folder;
	// T_i instantiates T_(i-1), so <T4999/> would nest 5000 instances deep.
	std::string chain = "<R><TEMPLATE id='T0'><E/></TEMPLATE>";
	for (int i = 1; i < 5000; ++i)
		chain += "<TEMPLATE id='T" + std::to_string(i) + "'><T" + std::to_string(i - 1) + "/></TEMPLATE>";
	chain += "<T4999/></R>";
	CDeepParse parse;
	parse.m_Path = folder.WriteFile("deep.xml", chain);

	pthread_attr_t attributes;
	ASSERT_EQ(0, pthread_attr_init(&attributes));
	// A stack of 1u << 20 bytes (1 MiB).
	ASSERT_EQ(0, pthread_attr_setstacksize(&attributes, 1u << 20));
	pthread_t thread;
	ASSERT_EQ(0, pthread_create(&thread, &attributes, &RunDeepParse, &parse));
	pthread_join(thread, nullptr);
	pthread_attr_destroy(&attributes);

	EXPECT_FALSE(parse.m_Result);
	// The parse must stop with the nesting error, not overrun the thread's stack.
	EXPECT_NE(std::string::npos, parse.m_Log.find(": elements, templates or repeats are nested too deeply"))
	    << parse.m_Log;
}
