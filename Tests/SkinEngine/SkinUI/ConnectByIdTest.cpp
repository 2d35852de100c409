/*
 * Tests the ConnectById functions, which bind a widget's part to a model object named by id. Each
 * call queues the binding with the skin model factory and returns a command that undoes it, and
 * the object is reached only when EndModel runs the link pass, which reports bad ids in the log.
 * Kinds holds one entry per connect function, and MakeBound wraps the part it builds over the
 * model's placeholder, so every kind can be connected and read through the same SBound calls.
 * CStage owns a model with one object of each kind, each commented with its id, so the comment a
 * widget shows tells which object it is on.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Pellix/Core/TConnectablePointer.h"
#include "Pellix/DataModel/Controls/CBaseParamViewer.h"
#include "Pellix/DataModel/Controls/CBaseStringViewer.h"
#include "Pellix/DataModel/Controls/CCurveViewer.h"
#include "Pellix/DataModel/Controls/CParamControl.h"
#include "Pellix/DataModel/Controls/CStringControl.h"
#include "Pellix/DataModel/Controls/CSurfaceViewer.h"
#include "Pellix/DataModel/Objects/CAction.h"
#include "Pellix/DataModel/Objects/CCaptureCurve.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/DataModel/Objects/CCaptureString.h"
#include "Pellix/DataModel/Objects/CCaptureSurface.h"
#include "Pellix/SkinEngine/ConnectByIdFunctions.h"

#include "SkinEngine/SkinModelFactoryFixture.h"

using namespace Pellix;
using DataModel::Controls::CParamControl;
using SkinEngine::CSkinModelFactory;
using SkinEngine::ISkinModel;

namespace
{
// The command a connect call returns; executing it puts the widget back on its placeholder.
typedef std::unique_ptr<Core::ICommand> TDisconnect;

// A widget's bound part built over the model's placeholder, seen through the comment of the object it
// shows now (the placeholders' comments say what is missing).
struct SBound
{
	// Holds the widget part without its type and keeps it alive; the two functions below hold it
	// too.
	std::shared_ptr<void> target;
	std::function<TDisconnect(CSkinModelFactory&, const char*)> connect;
	std::function<std::string()> shown;
};

// Target is built from the placeholder, so every bound part starts on the model's missing object
// of its kind.
template <class Target, class Connect, class Shown, class Placeholder>
SBound MakeBound(Connect connect, Shown shown, Placeholder&& placeholder)
{
	auto target = std::make_shared<Target>(std::forward<Placeholder>(placeholder));
	SBound bound;
	bound.target = target;
	bound.connect = [target, connect](CSkinModelFactory& factory, const char* id)
	{ return connect(factory, *target, id); };
	// The comment is copied into a std::string, so it can be compared after the part moves to
	// another object.
	bound.shown = [target, shown]() { return std::string(shown(*target)); };
	return bound;
}

struct SKind
{
	// Used in the wrong-type error message, as in "Unknown string identifier".
	const char* word;
	// The id of an object of the kind and that object's comment; the id of one of another kind.
	const char* found;
	const char* comment;
	// Names an object of another kind, which must fail with a wrong-type error.
	const char* wrong;
	std::function<SBound(ISkinModel&)> make;
};

std::vector<SKind> Kinds()
{
	using namespace DataModel;
	using namespace DataModel::Controls;
	return {
	    {"parameter", "gain", "gain", "name",
	     [](ISkinModel& model)
	     {
		     return MakeBound<CParamControl>(
		         &SkinEngine::ConnectWritableParamById,
		         [](const CParamControl& c) { return c.GetParam().GetObjectInfo().GetComment(); },
		         *model.GetMissingParam());
	     }},
	    {"read only parameter", "gain", "gain", "response",
	     [](ISkinModel& model)
	     {
		     return MakeBound<CParamViewer>(
		         &SkinEngine::ConnectParamById,
		         [](const CParamViewer& v) { return v.GetParam().GetObjectInfo().GetComment(); },
		         *model.GetMissingParam());
	     }},
	    {"read only curve", "response", "response", "gain",
	     [](ISkinModel& model)
	     {
		     return MakeBound<CCurveViewer>(
		         &SkinEngine::ConnectCurveById,
		         [](const CCurveViewer& v) { return v.GetCurve().GetObjectInfo().GetComment(); },
		         *model.GetMissingCurve());
	     }},
	    {"string", "name", "name", "gain",
	     [](ISkinModel& model)
	     {
		     return MakeBound<CStringControl>(
		         &SkinEngine::ConnectWritableStringById,
		         [](const CStringControl& c) { return c.GetObjectInfo().GetComment(); },
		         *model.GetMissingString());
	     }},
	    {"read only string", "name", "name", "map",
	     [](ISkinModel& model)
	     {
		     return MakeBound<CStringViewer>(
		         &SkinEngine::ConnectStringById,
		         [](const CStringViewer& v) { return v.GetObjectInfo().GetComment(); },
		         *model.GetMissingString());
	     }},
	    {"read only surface", "map", "map", "name",
	     [](ISkinModel& model)
	     {
		     return MakeBound<CSurfaceViewer>(
		         &SkinEngine::ConnectSurfaceById,
		         [](const CSurfaceViewer& v) { return v.GetSurface().GetObjectInfo().GetComment(); },
		         *model.GetMissingSurface());
	     }},
	    {"parameter info", "gain.info", "gain", "response",
	     [](ISkinModel& model)
	     {
		     // The info is reached through the parameter's id plus ".info", and its comment is the
		     // one set on the gain parameter.
		     return MakeBound<CParamViewerConfig>(
		         &SkinEngine::ConnectParamInfoById,
		         [](const CParamViewerConfig& c) { return c.GetParamInfo().GetComment(); },
		         model.GetMissingParam()->GetInfo());
	     }},
	    {"action", "go", "go", "gain",
	     [](ISkinModel& model)
	     {
		     return MakeBound<Core::TConnectablePointer<Objects::IConstAction>>(
		         &SkinEngine::ConnectActionById,
		         [](const Core::TConnectablePointer<Objects::IConstAction>& p)
		         { return p->GetInfo().GetComment(); },
		         static_cast<Objects::IConstAction&>(*model.GetMissingAction()));
	     }},
	};
}

// A skin model holding one object of each kind, each commented with its id, and its factory.
struct CStage
{
	// The log is declared before the parser, model and factory, so it is built before them and
	// outlives them.
	CStage() : parser(&log), model(nullptr, nullptr, &log), factory(&log, &parser, &model, nullptr)
	{
		gain.GetParamInfo().SetComment("gain");
		response.GetInfo().SetComment("response");
		name.GetInfo().SetComment("name");
		map.GetInfo().SetComment("map");
		go.GetActionInfo().SetComment("go");
		// The parameter with its ".info" entry.
		model.AddCaptureParam("gain", &gain, 3, 0);
		model.AddCurve("response", &response, 1, 0);
		model.AddString("name", &name, 1, 0);
		model.AddConstSurface("map", &map, 1, 0);
		model.AddAction("go", &go, 0);
	}
	// Resetting the factory first drops its queued connections while the model and objects they
	// refer to are still alive.
	~CStage() { factory.Reset(); }

	std::string Problems() { return PellixTest::ProblemsText(log); }

	DataModel::Objects::CCaptureParam gain;
	DataModel::Objects::CCaptureCurve response;
	DataModel::Objects::CCaptureString name;
	DataModel::Objects::CCaptureSurface map;
	DataModel::Objects::CAction go;
	CoreUtilities::CMemMessageLog log;
	SkinEngine::CSkinParser parser;
	SkinEngine::CSkinModel model;
	CSkinModelFactory factory;
};
} // namespace

TEST(ConnectById, EachKindConnectsItsObjectFailsOtherwiseAndDisconnectsToItsPlaceholder)
{
	enum ECase
	{
		kFound,
		kMissing,
		kWrongKind,
		kEmptyId,
		// Found, then the object leaves the model while the widget is bound.
		kRemoved
	};
	for (const SKind& kind : Kinds())
	{
		for (ECase which : {kFound, kMissing, kWrongKind, kEmptyId, kRemoved})
		{
			SCOPED_TRACE(std::string(kind.word) + " case " + std::to_string(which));
			CStage stage;
			SBound bound = kind.make(stage.model);
			const std::string placeholder = bound.shown();
			ASSERT_NE(placeholder, kind.comment);
			// The case picks the id. Found and removed both use the kind's own object, since the
			// removed case differs only after the link.
			const char* id = which == kMissing     ? "nothing"
			                 : which == kWrongKind ? kind.wrong
			                 : which == kEmptyId   ? ""
			                                       : kind.found;
			TDisconnect disconnect = bound.connect(stage.factory, id);
			ASSERT_NE(disconnect, nullptr);
			// Nothing happens before the link pass.
			EXPECT_EQ(bound.shown(), placeholder);

			const bool found = which == kFound || which == kRemoved;
			// EndModel returns false when any queued connection failed.
			EXPECT_EQ(stage.factory.EndModel(), found);
			EXPECT_EQ(bound.shown(), found ? std::string(kind.comment) : placeholder);
			// A missing id and an empty id give the same message, with the id quoted before the
			// colon. Only a wrong kind names the kind's word.
			const std::string expected =
			    which == kMissing     ? "E nothing: Unknown identifier (object does not exist)."
			    : which == kEmptyId   ? "E : Unknown identifier (object does not exist)."
			    : which == kWrongKind ? std::string("E ") + kind.wrong + ": Unknown " + kind.word +
			                                " identifier (wrong object type)."
			                          : "";
			EXPECT_EQ(stage.Problems(), expected);

			if (which == kRemoved)
			{
				// Removing the object from the model moves the bound widget back to its
				// placeholder even before the disconnection runs.
				stage.model.RemoveObject(kind.found);
				EXPECT_EQ(bound.shown(), placeholder);
			}
			disconnect->Execute();
			EXPECT_EQ(bound.shown(), placeholder);
		}
	}
}

TEST(ConnectById, WithoutAnIdNothingIsQueuedAndTheWidgetKeepsItsPlaceholder)
{
	CStage stage;
	CParamControl control(*stage.model.GetMissingParam());
	// With a null id the call queues nothing and returns no command, so EndModel has nothing to
	// report.
	EXPECT_EQ(SkinEngine::ConnectWritableParamById(stage.factory, control, nullptr), nullptr);
	Core::TConnectablePointer<DataModel::Objects::IConstAction> action(*stage.model.GetMissingAction());
	EXPECT_EQ(SkinEngine::ConnectActionById(stage.factory, action, nullptr), nullptr);
	EXPECT_TRUE(stage.factory.EndModel());
	EXPECT_EQ(stage.Problems(), "");
	EXPECT_EQ(&control.GetParam(), stage.model.GetMissingParam());
	EXPECT_EQ(&action.Get(), stage.model.GetMissingAction());
}

TEST(ConnectById, EveryConnectionRunsAfterAFailureAndTwoWidgetsOnOneIdAreIndependent)
{
	CStage stage;
	DataModel::ICaptureParam* placeholder = stage.model.GetMissingParam();
	CParamControl missing(*placeholder);
	CParamControl first(*placeholder);
	CParamControl second(*placeholder);
	// The id is the command's own copy: the caller's text may go at once.
	char* id = strdup("gain");
	// The trailing space makes this id match no object, so this is the connection that fails.
	TDisconnect disconnectMissing = SkinEngine::ConnectWritableParamById(stage.factory, missing, "gain ");
	TDisconnect disconnectFirst = SkinEngine::ConnectWritableParamById(stage.factory, first, id);
	std::memset(id, 'x', 4);
	std::free(id);
	TDisconnect disconnectSecond = SkinEngine::ConnectWritableParamById(stage.factory, second, "gain");

	// One failure makes EndModel return false, yet the first and second connections are still
	// made.
	EXPECT_FALSE(stage.factory.EndModel());
	EXPECT_EQ(stage.Problems(), "E gain : Unknown identifier (object does not exist).");
	EXPECT_EQ(&missing.GetParam(), placeholder);
	EXPECT_EQ(&first.GetParam(), &stage.gain);
	EXPECT_EQ(&second.GetParam(), &stage.gain);

	// Disconnecting first leaves second on gain, so two widgets on one id do not share one
	// binding.
	disconnectFirst->Execute();
	EXPECT_EQ(&first.GetParam(), placeholder);
	EXPECT_EQ(&second.GetParam(), &stage.gain);
	disconnectMissing->Execute();
	disconnectSecond->Execute();
	EXPECT_EQ(&second.GetParam(), placeholder);
}

TEST(ConnectById, TheDisconnectionsPutEachWidgetBackInTurnAndLeaveTheOthersBound)
{
	CStage stage;
	const std::vector<SKind> kinds = Kinds();
	std::vector<SBound> widgets;
	std::vector<TDisconnect> disconnects;
	for (const SKind& kind : kinds)
	{
		widgets.push_back(kind.make(stage.model));
		disconnects.push_back(widgets.back().connect(stage.factory, kind.found));
	}
	ASSERT_TRUE(stage.factory.EndModel());
	// One letter per widget, in build order: o on its object, p on its placeholder.
	auto state = [&widgets, &kinds]()
	{
		std::string text;
		for (size_t i = 0; i < widgets.size(); ++i)
			text += widgets[i].shown() == kinds[i].comment ? 'o' : 'p';
		return text;
	};
	// The first state is taken with every widget bound, before any disconnection runs.
	std::vector<std::string> states{state()};
	for (TDisconnect& disconnect : disconnects)
	{
		disconnect->Execute();
		states.push_back(state());
	}
	// Each disconnection moves only its own widget to the placeholder, in build order, until all
	// eight are back on it.
	EXPECT_EQ(states, (std::vector<std::string>{"oooooooo", "pooooooo", "ppoooooo", "pppooooo", "ppppoooo",
	                                            "pppppooo", "ppppppoo", "pppppppo", "pppppppp"}));
}

namespace
{
class ConnectByIdToItems : public PellixTest::SkinModelFactoryFixture
{
};
} // namespace

// A widget bound to the object of a collection item: while the widget lives, the item's going puts
// it back on its placeholder; once the skin UI has disconnected it, the widget may be destroyed
// before the item goes, and nothing reaches it then.
TEST_F(ConnectByIdToItems, ABindingToAnItemFollowsTheItemWhileTheWidgetLivesAndEndsWithItsDisconnection)
{
	// Builds three items, each with a parameter named bands[i].gain.
	ASSERT_TRUE(Parse("<COLLECTION id=\"bands\" count=\"3\">"
	                  "<PARAM id=\"$item_id$.gain\" max=\"10\" default=\"2\"/></COLLECTION>"));
	// Finds an object by id in the model the fixture parsed.
	auto param = [this](const char* id) { return Find<DataModel::ICaptureParam>(id); };
	std::unique_ptr<CParamControl> alive(new CParamControl(*m_Model.GetMissingParam()));
	std::unique_ptr<CParamControl> knob(new CParamControl(*m_Model.GetMissingParam()));
	DataModel::Controls::CParamViewerConfig config(m_Model.GetMissingParam()->GetInfo());
	TDisconnect disconnectAlive = SkinEngine::ConnectWritableParamById(m_Factory, *alive, "bands[2].gain");
	TDisconnect disconnectConfig = SkinEngine::ConnectParamInfoById(m_Factory, config, "bands[2].gain.info");
	TDisconnect disconnectKnob = SkinEngine::ConnectWritableParamById(m_Factory, *knob, "bands[1].gain");
	ASSERT_TRUE(m_Factory.EndModel());
	EXPECT_EQ(&knob->GetParam(), param("bands[1].gain"));
	EXPECT_EQ(&config.GetParamInfo(), &param("bands[2].gain")->GetInfo());

	// Setting bands.count to 2 removes item 2, so the widgets bound to its parameter and its info
	// go back to their placeholders while the knob on item 1 stays.
	param("bands.count")->SetValue(2.0f);
	EXPECT_EQ(&alive->GetParam(), m_Model.GetMissingParam());
	EXPECT_EQ(&config.GetParamInfo(), &m_Model.GetMissingParam()->GetInfo());
	EXPECT_EQ(&knob->GetParam(), param("bands[1].gain"));

	// The knob is disconnected before it is destroyed, so removing item 1 afterwards never reaches
	// the destroyed widget.
	disconnectKnob->Execute();
	knob.reset();
	param("bands.count")->SetValue(0.0f);
	EXPECT_EQ(Problems(), "");
}
