/*
 * Tests the skin model factory on its own: the steps EndModel runs, its lists of persistent and
 * exposed ids, registration into a target model, pre-parse marking of referenced ids, and the
 * collection and FOREACH items it builds. Two recording command classes log "run" on Execute and
 * "delete" on destruction into one shared log, so the order of execution and the point where the
 * factory deletes each command show in a single string. Later tests drive whole models written to
 * files through the fixture and check the objects, the problem log and the behaviour when items
 * are removed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/SkinEngine/CSkinCollection.h"
#include "SkinEngine/SkinCollectionFakes.h"
#include "SkinEngine/SkinModelFactoryFixture.h"
#include "Support/EventRecorder.h"

using namespace Pellix;
using DataModel::Objects::CCaptureParam;
using PellixTest::CEventRecorder;

namespace
{
// A command that logs "run name" when executed and returns a fixed result, so a test can make one
// step fail. Its destructor logs "delete name", which shows when the factory releases it.
class CRecordingCommand : public Core::TIReturnCommand<bool>
{
public:
	CRecordingCommand(CEventRecorder& log, std::string name, bool result)
	    : m_Log(log), m_Name(std::move(name)), m_Result(result)
	{
	}
	~CRecordingCommand() override { m_Log.Record("delete " + m_Name); }
	bool Execute() override
	{
		m_Log.Record("run " + m_Name);
		return m_Result;
	}

private:
	CEventRecorder& m_Log;
	std::string m_Name;
	bool m_Result;
};

// The same as the class above, for the collection-count step, which returns no result.
class CRecordingCountCommand : public Core::ICommand
{
public:
	CRecordingCountCommand(CEventRecorder& log, std::string name) : m_Log(log), m_Name(std::move(name)) {}
	~CRecordingCountCommand() override { m_Log.Record("delete " + m_Name); }
	void Execute() override { m_Log.Record("run " + m_Name); }

private:
	CEventRecorder& m_Log;
	std::string m_Name;
};
} // namespace

class SkinModelFactory : public PellixTest::SkinModelFactoryFixture
{
};

// Commands are added out of step order on purpose.
TEST_F(SkinModelFactory, TheModelEndRunsEveryCommandOnceInListOrderAndEnablesTheModelEvenAfterAFailure)
{
	CEventRecorder log;
	m_Factory.AddLinkCommand(new CRecordingCommand(log, "link1", false));
	m_Factory.AddPreLinkCommand(new CRecordingCommand(log, "pre1", true));
	m_Factory.AddCollectionCountCommand(new CRecordingCountCommand(log, "count1"));
	m_Factory.AddLinkCommand(new CRecordingCommand(log, "link2", true));
	m_Factory.AddPreLinkCommand(new CRecordingCommand(log, "pre2", false));
	m_Factory.AddPersistentObjectId("gain");
	m_Model.AddCaptureParam("gain", new CCaptureParam(), 1, 1);
	EXPECT_FALSE(m_Model.IsEnabled());

	// link1 returns false, so EndModel returns false. All commands still run, and the model is
	// enabled afterwards.
	EXPECT_FALSE(m_Factory.EndModel());
	// All pre-link commands run first, then the count commands, then the link commands, each in
	// the order it was added. Each command is deleted right after it runs.
	EXPECT_EQ(log.TakeLog(), "run pre1, delete pre1, run pre2, delete pre2, run count1, delete count1, "
	                         "run link1, delete link1, run link2, delete link2");
	EXPECT_TRUE(m_Model.IsEnabled());
	EXPECT_NE(m_Model.GetPersistentObjects().Find("gain"), nullptr);
	EXPECT_EQ(Messages(), "I Pre-Linking objects (managing dynamic collections)...\n"
	                      "I Setting up collections count...\n"
	                      "I Linking objects...\n"
	                      "I Storing objects information...\n"
	                      "I Cleaning...");

	// Nothing is left to run a second time; commands that never ran die with a reset.
	EXPECT_TRUE(m_Factory.EndModel());
	// This command is added after EndModel and never runs; Reset deletes it.
	m_Factory.AddLinkCommand(new CRecordingCommand(log, "never", true));
	m_Factory.Reset();
	EXPECT_EQ(log.TakeLog(), "delete never");
}

TEST_F(SkinModelFactory, PersistentAndExposedListsWarnForUnknownRepeatedAndEmptyIds)
{
	m_Model.AddCaptureParam("a", new CCaptureParam(), 1, 1);
	m_Model.AddCaptureParam("c", new CCaptureParam(), 1, 1);
	// Traced: in "a;b", a becomes persistent and b is unknown. In "a;", a is already persistent
	// and the empty piece is an unknown empty id. In "c;c;zz", the first c is exposed, the second
	// c repeats it and zz is unknown. All of these are warnings, so EndModel still returns true.
	m_Factory.AddPersistentObjectId("a;b");
	m_Factory.AddPersistentObjectId("a;");
	m_Factory.AddExposedObjectId("c;c;zz");
	EXPECT_TRUE(m_Factory.EndModel());
	EXPECT_EQ(Problems(), "W b: cannot make object persistent (already persistent or unknown object).\n"
	                      "W a: cannot make object persistent (already persistent or unknown object).\n"
	                      "W : cannot make object persistent (already persistent or unknown object).\n"
	                      "W c: cannot expose object (already exposed or unknown object).\n"
	                      "W zz: cannot expose object (already exposed or unknown object).");
	EXPECT_NE(m_Model.GetExposedObjects().Find("c"), nullptr);
}

TEST_F(SkinModelFactory, WithATargetModelTheObjectsAreRegisteredThereAndPersistentInBoth)
{
	SkinEngine::CSkinModel parent(nullptr, nullptr, &m_Log);
	parent.AddCaptureParam("taken", new CCaptureParam(), 1, 1);
	m_Factory.SetTargetModel(&parent);
	// Once a target is set, the factory's dictionary is the target's.
	EXPECT_EQ(m_Factory.GetObjectsDictionary(), &parent.GetObjects());
	m_Model.AddCaptureParam("item.gain", new CCaptureParam(), 1, 1);
	m_Model.AddCaptureParam("taken", new CCaptureParam(), 1, 1);
	m_Factory.AddPersistentObjectId("item.gain");

	// "taken" already exists in the parent, so the duplicate makes EndModel fail. item.gain is
	// still registered in the parent as the same object and is persistent in both models.
	EXPECT_FALSE(m_Factory.EndModel());
	EXPECT_EQ(parent.GetObjects().Find("item.gain"), m_Model.GetObjects().Find("item.gain"));
	EXPECT_NE(parent.GetPersistentObjects().Find("item.gain"), nullptr);
	EXPECT_NE(m_Model.GetPersistentObjects().Find("item.gain"), nullptr);
	EXPECT_EQ(Problems(), "E 'taken' : this object identifier already exists, use another identifier.");
	// Takes this model's objects back out of the local parent and clears the target before the
	// parent goes out of scope.
	SkinEngine::RemoveModelObjects(parent, m_Model);
	m_Factory.SetTargetModel(nullptr);
}

TEST_F(SkinModelFactory, ParseAloneBuildsOnlyWhatTheDocumentRefersTo)
{
	const std::string body =
	    "<PARAM id=\"used\"/><PARAM id=\"unused\"/><PARAM id=\"kept\" persistent=\"true\"/>"
	    "<PARAM_LINK from=\"used\" to=\"later\"/><PARAM id=\"later\"/>";
	EXPECT_TRUE(Parse(body, true));
	EXPECT_NE(Find<DataModel::ICaptureParam>("used"), nullptr);
	EXPECT_NE(Find<DataModel::ICaptureParam>("later"), nullptr);
	EXPECT_NE(Find<DataModel::ICaptureParam>("kept"), nullptr);
	// "unused" is neither referenced nor persistent, so it is never built.
	EXPECT_EQ(Find<DataModel::ICaptureParam>("unused"), nullptr);
	EXPECT_NE(m_Model.GetPersistentObjects().Find("kept"), nullptr);
	const std::string log = Messages();
	// Only the log up to the linking step is compared. The pre-parse skips the MODEL tag as
	// unknown before the real parse starts.
	EXPECT_EQ(log.substr(0, log.find("\nI Pre-Linking")),
	          "I Pre-Parsing the model...\nI Skipping 'MODEL': unknown tag\nI Parsing the model...");
}

TEST_F(SkinModelFactory, APreParseBeforeOrNoPreParseMakesEveryIdReferenced)
{
	for (int way = 0; way < 2; ++way)
	{
		SCOPED_TRACE(way);
		SkinEngine::CSkinModel model(nullptr, nullptr, &m_Log);
		SkinEngine::CSkinModelFactory factory(&m_Log, &m_Parser, &model, nullptr);
		const std::string path = WriteModel("<PARAM id=\"unused\"/>");
		// Way 0 runs an explicit pre-parse and then a parse with true; way 1 parses with false.
		// Both ways end with "unused" built, and with IsExposed answering true even for an id that
		// was never declared.
		if (way == 0)
		{
			EXPECT_TRUE(factory.PreParse(path.c_str()));
			EXPECT_FALSE(model.GetExposure()->IsExposed("unused"));
			EXPECT_TRUE(factory.Parse(path.c_str(), true));
		}
		else
			EXPECT_TRUE(factory.Parse(path.c_str(), false));
		EXPECT_NE(model.GetObjects().Find("unused"), nullptr);
		EXPECT_TRUE(model.GetExposure()->IsExposed("anything"));
		factory.Reset();
		model.Clear();
	}
	// Drops the messages these local factories wrote to the shared log.
	m_Log.Clear();
}

TEST_F(SkinModelFactory, AFailedPassReportsOneFatalError)
{
	const std::string broken = Write("broken.model", "<MODEL><PARAM id=\"a\"></MODEL>");
	EXPECT_FALSE(m_Factory.Parse(broken.c_str(), true));
	std::string log = Problems();
	// The unclosed PARAM breaks the XML. The fatal line is the last line, and find equals rfind,
	// so it appears exactly once.
	EXPECT_EQ(log.substr(log.rfind('\n') + 1), "E Fatal error: model parsing failed");
	EXPECT_EQ(log.find("model parsing failed"), log.rfind("model parsing failed"));

	// A full pass whose MODEL end fails (an unknown id) reports failure, the model still enabled.
	EXPECT_FALSE(Parse("<CURVE_VALUE_PARAM id=\"v\" curve_id=\"nothing\" x_param_id=\"nothing\"/>", false));
	// Both curve_id and x_param_id name the unknown "nothing", so each is reported before the
	// single fatal line.
	EXPECT_EQ(Problems(), "E nothing: Unknown identifier (object does not exist).\n"
	                      "E nothing: Unknown identifier (object does not exist).\n"
	                      "E Fatal error: model parsing failed");
	EXPECT_TRUE(m_Model.IsEnabled());
}

TEST_F(SkinModelFactory, PreParseMarksTheIdsEachElementRefersTo)
{
	const struct
	{
		const char* element;
		const char* marked;
		const char* problems;
	} cases[] = {
	    {"<PARAM_LINK from=\"a\" to=\"b\" id=\"l\"/>", "a b", ""},
	    {"<PARAM_LINK from=\"a\"/>", "", "E PARAM_LINK: invalid link, missing to attribute."},
	    {"<PARAM_LINK to=\"b\"/>", "", "E PARAM_LINK: invalid link, missing from attribute."},
	    {"<PARAM_TO_STRING_LINK from=\"a\" to=\"b\"/>", "a b", ""},
	    {"<CURVE_LINK from=\"a\" to=\"b\"/>", "a b", ""},
	    {"<STRING_LINK from=\"a\" to=\"b\"/>", "a b", ""},
	    {"<PARAM_ANIMATED_LINK from=\"a\" to=\"b\"/>", "a b", ""},
	    {"<PARAM_MULTI_LINK from=\"a;b\" to=\"c\"/>", "a b c", ""},
	    {"<CURVE_MULTI_LINK from=\"a\" to=\"b;c\"/>", "a b c", ""},
	    {"<STRING_MULTI_LINK from=\"a\"/>", "", "E STRING_MULTI_LINK: invalid link, missing to attribute."},
	    {"<PARAM_CONNECTION id1=\"a\" id2=\"b\"/>", "a b", ""},
	    {"<PARAM_CONNECTION id2=\"b\"/>", "",
	     "E PARAM_CONNECTION: invalid connection, missing id1 attribute."},
	    {"<PARAM id=\"p\"/>", "", ""},
	    {"<PARAM id=\"p\" persistent=\"true\"/>", "p", ""},
	    {"<CURVE id=\"p\" exposed=\"true\"/>", "p", ""},
	    {"<STRING id=\"p\" persistent=\"True\"/>", "", ""},
	    {"<PARAM_ANIMATOR id=\"p\" param_id=\"a\"/>", "a", ""},
	    {"<CURVE_FROM_PARAM_OVER_TIME id=\"p\" param_id=\"a\" persistent=\"true\"/>", "a p", ""},
	    {"<CURVE_VALUE_PARAM id=\"p\" curve_id=\"a\" x_param_id=\"b\"/>", "a b", ""},
	    {"<SURFACE_VALUE_PARAM id=\"p\" surface_id=\"a\" x_param_id=\"b\" y_param_id=\"c\"/>", "a b c", ""},
	    {"<SURFACE_FROM_CURVE_OVER_TIME id=\"p\" curve_id=\"a\"/>", "a", ""},
	    {"<FORMULA_PARAM id=\"p\" formula=\"a*2+b\"/>", "a b", ""},
	    {"<FORMULA_PARAM formula=\"a*2+b\"/>", "", ""},
	    {"<FORMULA_CURVE id=\"p\" formula=\"x*a\" variable=\"a\"/>", "a", ""},
	    {"<FORMULA_SURFACE id=\"p\" formula=\"x*y+c\" exposed=\"true\"/>", "c p", ""},
	    {"<FUNCTION_INVOKE_ACTION id=\"p\" function=\"OpenUrl\" arg_url=\"a\"/>", "a", ""},
	    {"<FUNCTION_INVOKE_ACTION id=\"p\" function=\"OpenUrl\" arg_url=\"'https://a'\"/>", "", ""},
	    {"<FUNCTION_INVOKE_ACTION id=\"p\" function=\"OpenUrl\" arg_url=\"'\"/>", "'", ""},
	    {"<PERSISTENT_PARAMS param_ids=\"a;b\"/>", "a b", ""},
	    {"<PERSISTENT_OBJECTS object_ids=\"a\" param_ids=\"b\"/>", "a b", ""},
	    {"<EXPOSED_OBJECTS object_ids=\"a;c\"/>", "a c", ""},
	    {"<COLLECTION id=\"bands\"><PARAM_LINK from=\"$item_id$.gain\" to=\"b\"/></COLLECTION>",
	     "b bands[7].gain bands[0].gain", ""},
	    {"<COLLECTION id=\"bands\" item_name=\"n\"><PARAM_LINK from=\"$n$.gain\" "
	     "to=\"$item_id$\"/></COLLECTION>",
	     "bands[7].gain bands[0].gain $item_id$", ""},
	    {"<FOREACH id=\"m\" collection_id=\"bands;outs\"><PARAM_LINK from=\"$bands_item_id$.a\" "
	     "to=\"$outs_item_id$.b\"/><PARAM_LINK from=\"$item_id$\" to=\"c\"/></FOREACH>",
	     "c bands[2].a outs[9].b m[1]", ""},
	};
	const char* candidates[] = {
	    "a",         "b",          "c",         "p",   "'", "bands[7].gain", "bands[0].gain",
	    "$item_id$", "bands[2].a", "outs[9].b", "m[1]"};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.element);
		SkinEngine::CSkinModel model(nullptr, nullptr, nullptr);
		SkinEngine::CSkinModelFactory factory(&m_Log, &m_Parser, &model, nullptr);
		EXPECT_EQ(factory.PreParse(WriteModel(c.element).c_str()), *c.problems == '\0' || true);
		std::string marked;
		for (const char* id : candidates)
		{
			if (model.GetExposure()->IsExposed(id))
				marked += (marked.empty() ? "" : " ") + std::string(id);
		}
		EXPECT_EQ(marked, c.marked);
		EXPECT_EQ(Problems(), c.problems);
		// A link's own id is never marked as referenced.
		EXPECT_FALSE(model.GetExposure()->IsExposed("l"));
	}
}

TEST_F(SkinModelFactory, AFormulaThatDoesNotCompileFailsThePreParse)
{
	// The formula "a*(" does not compile, so the pre-parse fails. p is still marked because it is
	// persistent.
	EXPECT_FALSE(PreParse("<FORMULA_PARAM id=\"p\" formula=\"a*(\" persistent=\"true\"/>"));
	EXPECT_TRUE(Referenced("p"));
	m_Log.Clear();
}

TEST_F(SkinModelFactory, PredefinedVariablesAreSubstitutedInBothPasses)
{
	// The predefined variable is replaced in both passes. The persistent gain is marked and built
	// under its substituted name, while the unreferenced x is not built.
	m_Factory.GetPredefinedVariables().SetValue("PLUGIN_NAME", "Bandora");
	EXPECT_TRUE(
	    Parse("<PARAM id=\"$PLUGIN_NAME$.gain\" persistent=\"true\"/><PARAM id=\"$PLUGIN_NAME$.x\"/>", true));
	EXPECT_NE(Find<DataModel::ICaptureParam>("Bandora.gain"), nullptr);
	EXPECT_EQ(Find<DataModel::ICaptureParam>("Bandora.x"), nullptr);
	EXPECT_NE(m_Model.GetPersistentObjects().Find("Bandora.gain"), nullptr);
	m_Log.Clear();
}

TEST_F(SkinModelFactory, ItemFactoriesGoToThePendingCollectionOnceAndStalePendingOnesAreForgotten)
{
	CEventRecorder log;
	// Nothing pending: the item factory is destroyed.
	EXPECT_TRUE(m_Factory.SetCollectionItemFactory(new PellixTest::CRecordingItemFactory(log)));
	EXPECT_TRUE(m_Factory.SetForEachItemFactory(new PellixTest::CRecordingItemFactory(log)));
	EXPECT_EQ(log.TakeLog(), "delete factory, delete factory");

	Containers::CNamedAttributes attributes;
	attributes.SetValue("id", "bands");
	attributes.SetValue("count", "2");
	EXPECT_TRUE(m_Factory.BeginCollection(attributes));
	SkinEngine::CSkinCollection* bands = m_Factory.GetPendingCollection();
	ASSERT_NE(bands, nullptr);
	// The pending collection takes this item factory, and the pending slot is cleared. Items
	// appear only when EndModel runs the count step, going from 0 to 2.
	EXPECT_TRUE(m_Factory.SetCollectionItemFactory(new PellixTest::CRecordingItemFactory(log)));
	EXPECT_EQ(m_Factory.GetPendingCollection(), nullptr);
	EXPECT_EQ(bands->GetItemFactory()->GetCount(), 0);
	m_Factory.EndModel();
	EXPECT_EQ(bands->GetCount(), 2);
	log.Clear();

	// A failed begin and a reset leave nothing pending for a later item factory.
	EXPECT_TRUE(m_Factory.BeginCollection(attributes));
	Containers::CNamedAttributes noId;
	// A begin without an id fails and clears the pending collection.
	EXPECT_FALSE(m_Factory.BeginCollection(noId));
	EXPECT_EQ(m_Factory.GetPendingCollection(), nullptr);
	Containers::CNamedAttributes sources;
	sources.SetValue("collection_id", "bands");
	EXPECT_TRUE(m_Factory.BeginForEach(sources));
	EXPECT_NE(m_Factory.GetPendingForEach(), nullptr);
	m_Factory.Reset();
	EXPECT_EQ(m_Factory.GetPendingForEach(), nullptr);
	EXPECT_EQ(Problems(), "E 'bands' : this object identifier already exists, use another identifier.\n"
	                      "E Cannot create collection, id field is empty.");
	// Takes back and deletes the content recording the parser still holds from the begins that
	// never ended.
	delete m_Parser.EndContentRecording(nullptr);
	// The items record into this test's log: they go first.
	m_Model.Clear();
}

TEST_F(SkinModelFactory, CollectionItemsAreModelsOfTheirOwnWhoseObjectsLeaveTheParentBeforeTheyDie)
{
	EXPECT_TRUE(
	    Parse("<COLLECTION id=\"bands\" count=\"3\"><PARAM id=\"$item_id$.gain\" persistent=\"true\"/>"
	          "</COLLECTION><FOREACH id=\"meters\" collection_id=\"bands\">"
	          "<PARAM id=\"$item_id$.of\" default=\"$bands_item_id$\" persistent=\"true\"/></FOREACH>",
	          true));
	auto* bands = Find<DataModel::ICollection>("bands");
	ASSERT_NE(bands, nullptr);
	EXPECT_NE(Find<DataModel::ICaptureParam>("bands[2].gain"), nullptr);
	EXPECT_NE(m_Model.GetPersistentObjects().Find("bands[2].gain"), nullptr);
	EXPECT_NE(Find<DataModel::ICaptureParam>("meters[2].of"), nullptr);

	// Shrinking bands to 1 removes the gains of items 1 and 2 and the FOREACH items that follow
	// them, from both the objects list and the persistent list. meters follows the count down to
	// 1.
	bands->SetCount(1);
	EXPECT_NE(Find<DataModel::ICaptureParam>("bands[0].gain"), nullptr);
	for (const char* id : {"bands[1].gain", "bands[2].gain", "meters[1].of", "meters[2].of"})
	{
		EXPECT_EQ(m_Model.GetObjects().Find(id), nullptr) << id;
		EXPECT_EQ(m_Model.GetPersistentObjects().Find(id), nullptr) << id;
	}
	EXPECT_EQ(Find<DataModel::IConstCollection>("meters")->GetCount(), 1);
	// Growing bands again rebuilds the FOREACH item.
	bands->SetCount(2);
	EXPECT_NE(Find<DataModel::ICaptureParam>("meters[1].of"), nullptr);
	m_Log.Clear();
}

// The attributes kept with a recording are the factory's: the parser forgets them when an XML error
// cuts the recording short (the leak checker of the sanitizer build watches this test).
TEST_F(SkinModelFactory, ACollectionCutShortByAnXmlErrorLeavesNothingBehind)
{
	const std::string broken =
	    Write("cut.model", "<MODEL><COLLECTION id=\"a\"><PARAM id=\"$item_id$\"></MODEL>");
	// Both passes fail on the cut-short collection. A later pre-parse of a well-formed collection
	// still works and marks an id for an arbitrary index such as 4.
	EXPECT_FALSE(m_Factory.PreParse(broken.c_str()));
	EXPECT_FALSE(m_Factory.Parse(broken.c_str(), false));
	EXPECT_TRUE(PreParse("<COLLECTION id=\"b\"><PARAM_LINK from=\"$item_id$\" to=\"x\"/></COLLECTION>"));
	EXPECT_TRUE(Referenced("b[4]"));
	m_Log.Clear();
}

// A parent object bound to an item's object is bound to a placeholder when the item goes: it would
// otherwise reach the destroyed object (the sanitizer build reports that as a use after free).
TEST_F(SkinModelFactory, AnObjectBoundToACollectionItemsObjectIsReboundToAPlaceholderBeforeTheItemDies)
{
	EXPECT_TRUE(
	    Parse("<CURVE id=\"eq\" y_default=\"2\" persistent=\"true\"/>"
	          "<COLLECTION id=\"bands\" count=\"2\"><PARAM id=\"$item_id$.gain\" max=\"10\" default=\"5\"/>"
	          "</COLLECTION><CURVE_VALUE_PARAM id=\"at\" curve_id=\"eq\" x_param_id=\"bands[1].gain\" "
	          "persistent=\"true\"/>",
	          true));
	// at reads curve eq, whose default y is 2, at the x given by the second item's gain.
	const DataModel::IConstCaptureParam* at = Find<DataModel::IConstCaptureParam>("at");
	ASSERT_NE(at, nullptr);
	DataModel::ICaptureParam* gain = Find<DataModel::ICaptureParam>("bands[1].gain");
	ASSERT_NE(gain, nullptr);
	EXPECT_EQ(Problems(), "");

	Find<DataModel::ICollection>("bands")->SetCount(1);
	EXPECT_EQ(m_Model.GetObjects().Find("bands[1].gain"), nullptr);
	// Once the item is gone, at still answers 2 instead of reaching the destroyed gain.
	EXPECT_EQ(at->GetValue(), 2.0f);
	// Writes the model's placeholder parameter, which at is now bound to.
	m_Model.GetMissingParam()->SetValue(0.0f);
	Find<DataModel::ICollection>("bands")->SetCount(2);
	m_Model.Clear();
}

TEST_F(SkinModelFactory, TheReadersTheSkinLanguageSharesMarkIdsAndNameTheMissingEnd)
{
	Containers::CNamedAttributes attributes;
	attributes.SetValue("param_id", "knob.gain");
	// Marks the attribute's value as referenced. curve_id is absent, so the second call marks
	// nothing, not even an empty id.
	m_Factory.MarkReferencedId(attributes, "param_id");
	m_Factory.MarkReferencedId(attributes, "curve_id");
	EXPECT_TRUE(Referenced("knob.gain"));
	EXPECT_FALSE(Referenced(""));

	Core::CCharString first;
	Core::CCharString second;
	// With neither end present, the connection reader names id2 and the link reader names to. No
	// tag is given, so both messages start with an empty name.
	EXPECT_FALSE(m_Factory.ReadConnectionEnds(attributes, first, second));
	EXPECT_FALSE(m_Factory.ReadLinkEnds(attributes, first, second));
	attributes.SetValue("from", "a");
	attributes.SetValue("to", "b");
	EXPECT_TRUE(m_Factory.ReadLinkEnds(attributes, first, second));
	EXPECT_EQ(std::string(first) + " " + std::string(second), "a b");
	EXPECT_EQ(Problems(),
	          "E : invalid connection, missing id2 attribute.\nE : invalid link, missing to attribute.");
}

// A FOREACH whose source lives in an item of another collection stops following it before the
// item, and the source with it, is destroyed.
TEST_F(SkinModelFactory, AForEachLetsGoOfASourceCollectionThatLeavesWithItsItem)
{
	// The FOREACH in the users item follows the inner collection of outer's item 0, which has 2
	// items.
	EXPECT_TRUE(Parse("<COLLECTION id=\"outer\" count=\"1\"><COLLECTION id=\"$item_id$.inner\" count=\"2\" "
	                  "item_name=\"j\"/></COLLECTION>"
	                  "<COLLECTION id=\"users\" count=\"1\"><FOREACH id=\"$item_id$.each\" "
	                  "collection_id=\"outer[0].inner\"/></COLLECTION>",
	                  false));
	EXPECT_EQ(Problems(), "");
	const DataModel::IConstCollection* each = Find<DataModel::IConstCollection>("users[0].each");
	ASSERT_NE(each, nullptr);
	EXPECT_EQ(each->GetCount(), 2);

	// Removing outer's only item also destroys the inner collection it holds. The FOREACH stops
	// following it and drops to 0 items.
	Find<DataModel::ICollection>("outer")->SetCount(0);
	EXPECT_EQ(m_Model.GetObjects().Find("outer[0].inner"), nullptr);
	EXPECT_EQ(each->GetCount(), 0);
	// Restores outer's item before the model is cleared.
	Find<DataModel::ICollection>("outer")->SetCount(1);
	m_Model.Clear();
}
