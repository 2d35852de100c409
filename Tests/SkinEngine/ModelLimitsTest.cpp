// MODEL files come from strangers too: the shapes that once held the parsing thread for minutes are
// refused with their error, or cost time and memory in proportion to their size.
#include "SkinModelFactoryFixture.h"

#include "Pellix/DataModel/Objects/CMultipleCaptureStringLink.h"

#include <cstring>

#include <string>

using namespace Pellix;
using namespace PellixTest;

namespace
{
class ModelLimits : public SkinModelFactoryFixture
{
};

std::string List(const char* prefix, int count, const char* suffix = "")
{
	std::string list;
	for (int i = 0; i < count; ++i)
		list += (i ? ";" : "") + std::string(prefix) + std::to_string(i) + suffix;
	return list;
}
} // namespace

// Every element that hands ids to the exposure refuses one longer than 256 characters, naming
// itself; an id of 256 characters is still taken.
TEST_F(ModelLimits, IdsAndPatternsLongerThan256CharactersAreRefusedWithTheElementsError)
{
	const std::string longest(256, 'a');
	const std::string tooLong = "*" + longest;
	const struct
	{
		std::string element;
		const char* name;
	} cases[] = {
	    {"<EXPOSED_OBJECTS object_ids='x;" + tooLong + "'/>", "EXPOSED_OBJECTS"},
	    {"<PERSISTENT_PARAMS param_ids='" + tooLong + "'/>", "PERSISTENT_PARAMS"},
	    {"<PARAM_MULTI_LINK from='" + tooLong + "' to='x'/>", "PARAM_MULTI_LINK"},
	    {"<PARAM_LINK from='x' to='" + tooLong + "'/>", "PARAM_LINK"},
	    {"<PARAM id='" + longest + "a' exposed='true'/>", "PARAM"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		SkinEngine::CSkinModel model(nullptr, nullptr, &m_Log);
		SkinEngine::CSkinParser parser(&m_Log);
		SkinEngine::CSkinModelFactory factory(&m_Log, &parser, &model, nullptr);
		EXPECT_FALSE(factory.PreParse(WriteModel(c.element).c_str()));
		EXPECT_EQ(Problems(),
		          "E " + std::string(c.name) + ": an identifier longer than 256 characters is ignored.");
	}
	EXPECT_TRUE(PreParse("<EXPOSED_OBJECTS object_ids='" + longest + ";" + longest.substr(1) + "*'/>"));
	EXPECT_EQ(Problems(), "");
	EXPECT_TRUE(Referenced(longest.c_str()));
	EXPECT_TRUE(Referenced((longest.substr(1) + "b").c_str()));
}

// Once 4096 patterns are in, every further one is refused, with one error for the file however many
// follow; the patterns kept go on working.
TEST_F(ModelLimits, PatternsBeyond4096AreRefusedWithOneError)
{
	EXPECT_FALSE(PreParse("<EXPOSED_OBJECTS object_ids='" + List("p", 200000, "x*") + "'/>" +
	                      "<PARAM_MULTI_LINK from='" + List("q", 10, "*") + "' to='x'/>"));
	EXPECT_EQ(Problems(),
	          "E EXPOSED_OBJECTS: too many identifiers with '*'; the ones beyond 4096 are ignored.");
	EXPECT_TRUE(Referenced("p4095x1"));
	EXPECT_FALSE(Referenced("p4096x1"));
	EXPECT_FALSE(Referenced("q0"));
	EXPECT_TRUE(Referenced("x"));
}

// A long list is read in one pass: its warnings are those of each id in turn (unknown, or exposed
// already), in list order.
TEST_F(ModelLimits, ALongExposedListGivesOneWarningPerUnknownOrRepeatedIdInOrder)
{
	const int kIds = 100000;
	std::string list = "a;b;a";
	std::string expected = "W a: cannot expose object (already exposed or unknown object).";
	for (int i = 0; i < kIds; ++i)
	{
		list += ";u" + std::to_string(i);
		expected +=
		    "\nW u" + std::to_string(i) + ": cannot expose object (already exposed or unknown object).";
	}
	EXPECT_TRUE(Parse("<PARAM id='a'/><PARAM id='b'/><EXPOSED_OBJECTS object_ids='" + list + "'/>"));
	EXPECT_EQ(Problems(), expected);
	EXPECT_NE(m_Model.GetExposedObjects().Find("a"), nullptr);
	EXPECT_NE(m_Model.GetExposedObjects().Find("b"), nullptr);
}

// A model file nested a million levels deep ends at once at the 257th level; the full pass is never
// reached.
TEST_F(ModelLimits, AMillionLevelModelIsRefusedAtOnce)
{
	std::string levels;
	for (int i = 0; i < 1000000; ++i)
		levels += "<a>";
	EXPECT_FALSE(m_Factory.Parse(WriteModel(levels).c_str(), true));
	EXPECT_EQ(Problems(), "E a: elements are nested more than 256 levels deep; the file is not read further\n"
	                      "E Fatal error: model parsing failed");
}

// Each entry a file makes a model register (an object, its info, its limit parameters) counts
// against the file's budget; the first refused one says so, and the rest of the file is refused as
// when its elements run out, without a second error.
TEST_F(ModelLimits, RegisteredObjectsBeyondTheBudgetEndTheFile)
{
	SkinEngine::CSkinParser::CElementBudget budget(SkinEngine::CSkinParser::kMaxDispatchedElements, 54);
	m_Parser.SetElementBudget(&budget);
	std::string params;
	for (int i = 0; i < 30; ++i)
		params += "<PARAM id='p" + std::to_string(i) + "'/>";
	// Under "*" the model's "alive" parameter takes three entries (itself, its info and its default),
	// and each parameter five (itself, its info and its three limits).
	EXPECT_FALSE(Parse(params));
	EXPECT_EQ(Problems(),
	          "E Too many objects: a model file may register 54; the rest of the file is ignored.\n"
	          "E Fatal error: model parsing failed");
	EXPECT_NE(Find<DataModel::ICaptureParam>("p9"), nullptr);
	EXPECT_NE(Find<DataModel::ICaptureParam>("p10"), nullptr);
	EXPECT_EQ(m_Model.GetObjects().Find("p10.info"), nullptr);
	EXPECT_EQ(Find<DataModel::ICaptureParam>("p11"), nullptr);
	EXPECT_EQ(dynamic_cast<Runtime::CDynamicObjectsDictionary&>(m_Model.GetObjects()).GetCount(), 54);
}

// String links that take their own destination as a source double its text on every update; a
// second such link set the first off again, until one allocation asked for most of a gigabyte.
TEST_F(ModelLimits, LinksThatFeedThemselvesStopAtTheTextLimit)
{
	for (int links : {2, 3, 8})
	{
		SCOPED_TRACE(links);
		std::string model = "<STRING id='s' default=\"'x'\"/>";
		for (int i = 0; i < links; ++i)
			model +=
			    "<STRING_MULTI_LINK from='s;s' to='s'" + std::string(i == 0 ? " separator=','" : "") + "/>";
		m_Model.Clear();
		EXPECT_TRUE(Parse(model));
		SkinEngine::CSkinModel::CState state;
		m_Model.CollectState(state);
		m_Model.ApplyState(state);
		const DataModel::IConstCaptureString* text = Find<DataModel::IConstCaptureString>("s");
		ASSERT_NE(text, nullptr);
		EXPECT_LE(std::strlen(text->GetValue()),
		          static_cast<size_t>(DataModel::Objects::CMultipleCaptureStringLink::kMaxTextLength));
		Problems();
	}
}

// Reversed links from a parameter onto itself change it on every update, and each sets off all the
// others: without bounds, forty of them would never finish loading. What was dropped is one warning
// of the load, and one of each state applied.
TEST_F(ModelLimits, LinksThatKeepChangingOneParameterLoadWithOneWarning)
{
	std::string model = "<PARAM id='p' min='0' max='1' default='0.3' persistent='true'/>";
	for (int i = 0; i < 40; ++i)
		model += "<PARAM_LINK from='p' to='p' reverse='true'/>";
	EXPECT_TRUE(Parse(model));
	const std::string warning = "W Links set one another off too deeply or too often: ";
	std::string problems = Problems();
	EXPECT_EQ(problems.compare(0, warning.size(), warning), 0) << problems;
	EXPECT_EQ(problems.find('\n'), std::string::npos) << problems;

	SkinEngine::CSkinModel::CState state;
	m_Model.CollectState(state);
	m_Model.ApplyState(state);
	problems = Problems();
	EXPECT_EQ(problems.compare(0, warning.size(), warning), 0) << problems;
	EXPECT_EQ(problems.find('\n'), std::string::npos) << problems;
}
