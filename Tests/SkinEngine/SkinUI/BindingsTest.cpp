/*
 * Tests of how the skin UI handler binds widget parts to model objects by id. A parametrized suite
 * builds one element per binding kind over a model holding one object of each kind, with comments
 * equal to their ids. Each element's build callback binds a target that starts on the model's
 * placeholder and records what it showed at build time. The tests then check that the link pass
 * connects a matching kind, fails on another kind or an empty id, warns when the attribute is
 * absent, and that Disconnect returns the target to the placeholder. A second fixture covers ids
 * declared later in the file and which action attribute wins.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Pellix/Core/TConnectablePointer.h"
#include "Pellix/DataModel/Controls/CParamViewerConfig.h"
#include "Pellix/DataModel/Objects/CAction.h"
#include "Pellix/DataModel/Objects/CCaptureCurve.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/DataModel/Objects/CCaptureString.h"
#include "Pellix/DataModel/Objects/CCaptureSurface.h"

#include "SkinEngine/SkinUI/SkinDocumentFixture.h"

using namespace Pellix;
using Containers::IConstNamedAttributes;
using SkinEngine::CSkinUIElementsHandler;
using SkinEngine::ISkinModel;

namespace
{
typedef CSkinUIElementsHandler H;

// What a bound widget part shows now, told by the comment of the object (the placeholders' comments
// say what is missing).
struct STarget
{
	// Keeps the target alive whatever its type, while shown reads it.
	std::shared_ptr<void> object;
	std::function<std::string()> shown;
};

// Actions expose their comment through GetInfo; every other kind goes through GetObjectInfo.
std::string Comment(const DataModel::Objects::IConstAction& action)
{
	return action.GetInfo().GetComment();
}
template <class T> std::string Comment(const T& object)
{
	return object.GetObjectInfo().GetComment();
}

typedef std::function<STarget(H&, ISkinModel&, const IConstNamedAttributes&)> TBind;

// A connectable pointer on the model's placeholder, handed to one of the handler's bindings.
template <class T, class Placeholder, class Connect>
TBind BindPointer(Placeholder placeholder, Connect connect)
{
	// The target is shared by the returned STarget and its shown lambda, so the connection stays
	// alive as long as the test keeps the target.
	return [placeholder, connect](H& handler, ISkinModel& model, const IConstNamedAttributes& attributes)
	{
		// Starting on the placeholder gives the widget something to show until the link pass
		// connects it.
		auto target = std::make_shared<Core::TConnectablePointer<T>>(placeholder(model));
		connect(handler, *target, attributes);
		return STarget{target, [target]() { return Comment(target->Get()); }};
	};
}

struct SBinding
{
	const char* element;
	// The attribute the element gives, and one the binding must not read.
	const char* attribute;
	const char* decoy;
	// An object of the kind, one of another kind and the kind's word in the lookup's message.
	const char* found;
	const char* wrong;
	const char* word;
	TBind bind;
};

// In each row, the decoy attribute holds an id of another kind. For example, CONTROL_TARGET must
// read x_param_id (prefix "x_") and not param_id, which names the curve "response".
std::vector<SBinding> Bindings()
{
	using namespace DataModel;
	// Several rows share the missing param and missing string placeholders.
	auto missingParam = [](ISkinModel& m) -> ICaptureParam& { return *m.GetMissingParam(); };
	auto missingString = [](ISkinModel& m) -> ICaptureString& { return *m.GetMissingString(); };
	return {
	    {"ACTION_TARGET", "action", "surface_id", "go", "gain", "action",
	     BindPointer<Objects::IConstAction>(
	         [](ISkinModel& m) -> Objects::IConstAction& { return *m.GetMissingAction(); },
	         [](H& h, Core::TIConnect<Objects::IConstAction>& t, const IConstNamedAttributes& a)
	         { h.ConnectActionId(t, a); })},
	    {"SURFACE_TARGET", "surface_id", "x_surface_id", "map", "response", "read only surface",
	     BindPointer<IConstCaptureSurface>(
	         [](ISkinModel& m) -> IConstCaptureSurface& { return *m.GetMissingSurface(); },
	         [](H& h, Core::TIConnect<IConstCaptureSurface>& t, const IConstNamedAttributes& a)
	         { h.ConnectSurfaceId(t, a); })},
	    {"VIEWER_TARGET", "param_id", "x_param_id", "gain", "name", "read only parameter",
	     BindPointer<IConstCaptureParam>(
	         missingParam, [](H& h, Core::TIConnect<IConstCaptureParam>& t, const IConstNamedAttributes& a)
	         { h.ConnectParamId(t, a); })},
	    {"CONTROL_TARGET", "x_param_id", "param_id", "gain", "response", "parameter",
	     BindPointer<ICaptureParam>(
	         missingParam, [](H& h, Core::TIConnect<ICaptureParam>& t, const IConstNamedAttributes& a)
	         { h.ConnectWritableParamId(t, a, "x_"); })},
	    {"INFO_TARGET", "y_param_info_id", "param_info_id", "gain.info", "response", "parameter info",
	     [](H& handler, ISkinModel& model, const IConstNamedAttributes& attributes)
	     {
		     // Not a connectable pointer but a viewer config started from the missing param's
		     // info. Its found id "gain.info" shows "gain", the comment set on gain's param info.
		     auto config = std::make_shared<Controls::CParamViewerConfig>(model.GetMissingParam()->GetInfo());
		     handler.ConnectParamInfoId(*config, attributes, "y_");
		     return STarget{config, [config]() { return std::string(config->GetParamInfo().GetComment()); }};
	     }},
	    {"STRING_TARGET", "x_string_id", "string_id", "name", "gain", "string",
	     BindPointer<ICaptureString>(
	         missingString, [](H& h, Core::TIConnect<ICaptureString>& t, const IConstNamedAttributes& a)
	         { h.ConnectStringId(t, a, "x_"); })},
	    {"TEXT_TARGET", "string_id", "z_string_id", "name", "map", "read only string",
	     BindPointer<IConstCaptureString>(
	         missingString, [](H& h, Core::TIConnect<IConstCaptureString>& t, const IConstNamedAttributes& a)
	         { h.ConnectConstStringId(t, a, nullptr); })},
	    {"CURVE_TARGET", "y_curve_id", "curve_id", "response", "gain", "read only curve",
	     BindPointer<IConstCaptureCurve>(
	         [](ISkinModel& m) -> IConstCaptureCurve& { return *m.GetMissingCurve(); },
	         [](H& h, Core::TIConnect<IConstCaptureCurve>& t, const IConstNamedAttributes& a)
	         { h.ConnectCurveId(t, a, "y_"); })},
	};
}

// One document per binding: the host's objects of every kind, each commented with its id, and the
// element of the binding, which builds its target on the placeholder.
class BindingById : public PellixTest::SkinDocumentFixture, public ::testing::WithParamInterface<SBinding>
{
protected:
	BindingById()
	{
		// These comments are what shown() reads, so a connected target reads as the id it was
		// bound to.
		gain.GetParamInfo().SetComment("gain");
		response.GetInfo().SetComment("response");
		name.GetInfo().SetComment("name");
		map.GetInfo().SetComment("map");
		go.GetActionInfo().SetComment("go");
		Model().AddCaptureParam("gain", &gain, 3, 0);
		Model().AddCurve("response", &response, 1, 0);
		Model().AddString("name", &name, 1, 0);
		Model().AddConstSurface("map", &map, 1, 0);
		Model().AddAction("go", &go, 0);
		const SBinding& binding = GetParam();
		AddElement(binding.element, nullptr,
		           [this, binding](const IConstNamedAttributes& attributes)
		           {
			           // Bound during the build, before the link pass, so shownAtBuild holds the
			           // placeholder's comment.
			           target = binding.bind(m_Handler, Model(), attributes);
			           shownAtBuild = target.shown();
			           return true;
		           });
	}
	// The way back runs while the targets live.
	~BindingById() override { m_SkinUI.ClearUI(); }

	std::string Document(const std::string& attributes) const
	{
		// For example "<SKIN><ACTION_TARGET action='go' surface_id='gain'/></SKIN>".
		return std::string("<SKIN><") + GetParam().element + " " + attributes + "/></SKIN>";
	}
	DataModel::Objects::CCaptureParam gain;
	DataModel::Objects::CCaptureCurve response;
	DataModel::Objects::CCaptureString name;
	DataModel::Objects::CCaptureSurface map;
	DataModel::Objects::CAction go;
	STarget target;
	std::string shownAtBuild;
};
} // namespace

TEST_P(BindingById, TheAttributeNamesAnObjectOfTheKindAndTheWayBackIsThePlaceholder)
{
	const SBinding& binding = GetParam();
	// The decoy carries a wrong-kind id, so reading it would log a wrong-type error; an empty
	// problem list shows it was ignored.
	ASSERT_TRUE(Load(Document(std::string(binding.attribute) + "='" + binding.found + "' " + binding.decoy +
	                          "='" + binding.wrong + "'")));
	EXPECT_EQ(Problems(), "");
	const std::string placeholder = shownAtBuild;
	// The placeholder must differ from the found object, or the checks that follow could not tell
	// the two apart.
	EXPECT_NE(placeholder, binding.found);
	EXPECT_EQ(target.shown(), binding.found == std::string("gain.info") ? "gain" : binding.found);
	// One successful connection queues exactly one disconnect command.
	EXPECT_EQ(m_SkinUI.disconnectCommands, 1);
	m_SkinUI.Disconnect();
	// After Disconnect, the target shows the placeholder again.
	EXPECT_EQ(target.shown(), placeholder);
}

TEST_P(BindingById, AnObjectOfAnotherKindFailsTheLinkPassAndTheWidgetKeepsItsPlaceholder)
{
	const SBinding& binding = GetParam();
	EXPECT_FALSE(Load(Document(std::string(binding.attribute) + "='" + binding.wrong + "'")));
	// For example "E gain: Unknown action identifier (wrong object type)." for ACTION_TARGET.
	EXPECT_EQ(Problems(), std::string("E ") + binding.wrong + ": Unknown " + binding.word +
	                          " identifier (wrong object type).");
	EXPECT_EQ(target.shown(), shownAtBuild);
}

// An empty value is an id like any other; an absent attribute is no id at all.
TEST_P(BindingById, AnEmptyIdIsLookedUpAndFails)
{
	EXPECT_FALSE(Load(Document(std::string(GetParam().attribute) + "=''")));
	// A missing object's message names no kind, unlike the wrong-type one, and the id printed is
	// empty.
	EXPECT_EQ(Problems(), "E : Unknown identifier (object does not exist).");
	EXPECT_EQ(target.shown(), shownAtBuild);
}

TEST_P(BindingById, WithoutTheAttributeNothingIsQueuedAndAWarningNamesTheElementAndTheAttribute)
{
	const SBinding& binding = GetParam();
	EXPECT_TRUE(Load(Document(std::string(binding.decoy) + "='" + binding.found + "'")));
	// For example "W ACTION_TARGET, \"action\" attribute missing: not connected"; a found id under
	// the decoy attribute is not read.
	EXPECT_EQ(Problems(), std::string("W ") + binding.element + ", \"" + binding.attribute +
	                          "\" attribute missing: not connected");
	EXPECT_EQ(m_SkinUI.disconnectCommands, 0);
	EXPECT_EQ(target.shown(), shownAtBuild);
}

// Each instance is named after its element.
INSTANTIATE_TEST_SUITE_P(EachBinding, BindingById, ::testing::ValuesIn(Bindings()),
                         [](const ::testing::TestParamInfo<SBinding>& info)
                         { return std::string(info.param.element); });

namespace
{
class Bindings : public PellixTest::SkinDocumentFixture
{
protected:
	Bindings()
	{
		AddElement("KNOB", &H::PreParseParamId,
		           [this](const IConstNamedAttributes& attributes)
		           {
			           controls.emplace_back(new Core::TConnectablePointer<DataModel::ICaptureParam>(
			               *Model().GetMissingParam()));
			           // No prefix is given, so the plain param_id attribute is read.
			           m_Handler.ConnectWritableParamId(*controls.back(), attributes, nullptr);
			           return true;
		           });
		AddElement("BUTTON", &H::PreParseActionId,
		           [this](const IConstNamedAttributes& attributes)
		           {
			           actions.emplace_back(new Core::TConnectablePointer<DataModel::Objects::IConstAction>(
			               *Model().GetMissingAction()));
			           m_Handler.ConnectActionId(*actions.back(), attributes);
			           return true;
		           });
	}
	~Bindings() override { m_SkinUI.ClearUI(); }

	std::vector<std::unique_ptr<Core::TConnectablePointer<DataModel::ICaptureParam>>> controls;
	std::vector<std::unique_ptr<Core::TConnectablePointer<DataModel::Objects::IConstAction>>> actions;
};
} // namespace

// The link pass runs when the SKIN element ends: the whole file has been read by then.
TEST_F(Bindings, AnObjectDeclaredFurtherDownIsConnectedAndEveryFailureFailsTheLoad)
{
	// 'level' is declared after the KNOBs that use it, and 'nothing' is never declared, which
	// fails the whole load.
	ASSERT_FALSE(Load("<SKIN><KNOB param_id='level'/><KNOB param_id='nothing'/><KNOB param_id='level'/>"
	                  "<PARAM id='level' name='Level'/></SKIN>"));
	EXPECT_EQ(Problems(), "E nothing: Unknown identifier (object does not exist).");
	ASSERT_EQ(controls.size(), 3u);
	EXPECT_STREQ(controls[0]->Get().GetInfo().GetName(), "Level");
	// The failed KNOB keeps the missing param placeholder.
	EXPECT_EQ(&controls[1]->Get(), Model().GetMissingParam());
	// Both KNOBs naming 'level' reach the same object.
	EXPECT_EQ(&controls[2]->Get(), &controls[0]->Get());
}

TEST_F(Bindings, AnActionButtonBindsActionBeforeActionId)
{
	DataModel::Objects::CAction first(nullptr, false);
	DataModel::Objects::CAction second(nullptr, false);
	Model().AddAction("first", &first, 0);
	Model().AddAction("second", &second, 0);
	// The first BUTTON gives both attributes and gets 'first', from action; the other two use
	// whichever attribute they give.
	ASSERT_TRUE(Load("<SKIN><BUTTON action_id='second' action='first'/><BUTTON action_id='second'/>"
	                 "<BUTTON action='first'/></SKIN>"));
	ASSERT_EQ(actions.size(), 3u);
	EXPECT_EQ(&actions[0]->Get(), &first);
	EXPECT_EQ(&actions[1]->Get(), &second);
	EXPECT_EQ(&actions[2]->Get(), &first);
	EXPECT_EQ(Problems(), "");
}
