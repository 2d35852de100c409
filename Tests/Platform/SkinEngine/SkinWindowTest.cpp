// The skin window over the windowing stand-in: a skin loaded inside the creation of the window's view
// and let go with it, the parse report, the kept persistent values, opacity, the model's timers and
// queued commands, one undo point per edit gesture and context clicks. The run loop's clock is manual;
// alerts are recorded, never shown.
//
// The window sits in a host widget that fills a 300 × 200 window's content view.

#include "Graphics/ImageFileWriting.h"
#include "Graphics/TestFonts.h"
#include "Pellix/Core/CEventProvider.h"
#include "Pellix/DataModel/TICaptureObject.h"
#include "Pellix/Graphics/C2DGraphicsBase.h"
#include "Pellix/Serialization/CMemDataObject.h"
#include "Pellix/Serialization/IHistoryManager.h"
#include "Pellix/SkinEngine/FindDynamicObject.h"
#include "Platform/Pellix/GUI/CLightWidgetAdapter.h"
#include "Platform/Pellix/GUI/RecordedAlerts.h"
#include "Platform/Pellix/SkinEngine/CGUISkinWindow.h"
#include "Support/FailingWriteStream.h"
#include "Support/FunctionCommand.h"
#include "Support/GestureSource.h"
#include "Support/GUIEvents.h"
#include "Support/NativeWidgetTest.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Pellix;
using PellixTest::CAppKitTest;
using PellixTest::CGestureSource;
using PellixTest::CFunctionCommand;
using PellixTest::CLoggingTargets;
using PellixTest::CTestMouseEvent;
using PellixTest::CTestWidget;
using PellixTest::Sel;
using SkinEngine::CGUISkinWindow;
using Lines = std::vector<std::string>;

// A persistent parameter "knob" that the skin refers to, at 0.25 by default.
const char* const kKnobSkin = R"(<?xml version="1.0" encoding="utf-8"?>
<SKIN width="40" height="30" %ATTRIBUTES%>
  <PARAM id="knob" min="0" max="1" default="0.25" persistent="true"/>
  <PARAM id="other" min="0" max="1" default="0" persistent="true"/>
  <EXPOSED_OBJECTS object_ids="knob;other"/>
</SKIN>
)";

std::string KnobSkin(const std::string& attributes = "")
{
	std::string text = kKnobSkin;
	// The 12 is the length of "%ATTRIBUTES%", so the whole placeholder goes; the template holds it
	// exactly once, so find does not return npos here, and an empty argument leaves only the space
	// before it.
	text.replace(text.find("%ATTRIBUTES%"), 12, attributes);
	return text;
}

// The window with its view reports going to a logging target first.
class CLoggedSkinWindow : public CGUISkinWindow
{
public:
	// The targets are passed by pointer to the base window, so they must outlive it; their
	// OnCreate and OnDestroy lines reach the log with the name given to CLoggingTargets as prefix.
	explicit CLoggedSkinWindow(CLoggingTargets& targets) : CGUISkinWindow(&targets) {}
};

// SaveState calls, as "snapshot" lines of the test log.
class CRecordingHistory : public Serialization::IHistoryManager
{
public:
	// Nothing can be undone or redone and every request but SaveState is ignored, so the only
	// trace an edit gesture leaves in the log is one "snapshot" line.
	bool CanRedo() const override { return false; }
	bool CanUndo() const override { return false; }
	void Redo() override {}
	void Undo() override {}
	void SaveState() override { CAppKitTest::Log().push_back("snapshot"); }
	void UpdateState() override {}
	void Clear() override {}
	// Both getters hand out the one member provider.
	Core::IEventProvider& GetRedoStateEvent() override { return m_Event; }
	Core::IEventProvider& GetUndoStateEvent() override { return m_Event; }

private:
	Core::CEventProvider m_Event;
};

class SkinWindow : public CAppKitTest
{
protected:
	// The host is given the full 300 × 200 content size before it is created in the content view.
	SkinWindow() : m_Window(NewWindow(NSMakeRect(0, 0, 300, 200)))
	{
		PellixTest::InstallTestFonts();
		m_Host.SetSize(Core::C2DPoint(300, 200));
		EXPECT_TRUE(m_Host.CreateIn(ContentView(m_Window)));
		// Alerts and log lines left by the host's creation or an earlier test are dropped, so each
		// test starts with an empty alert record and log.
		GUI::ClearRecordedAlerts();
		TakeLog();
	}
	~SkinWindow() override { GUI::ClearRecordedAlerts(); }

	std::string Write(const std::string& name, const std::string& text)
	{
		return m_Folder.WriteFile(name, text);
	}

	// Looks the parameter up by id among the loaded skin model's objects.
	DataModel::ICaptureParam* Param(CGUISkinWindow& window, const char* id)
	{
		return SkinEngine::FindDynamicObject<DataModel::ICaptureParam>(
		    window.GetSkinUI().GetSkinModel()->GetObjects(), id, false);
	}
	float Knob(CGUISkinWindow& window)
	{
		DataModel::ICaptureParam* knob = Param(window, "knob");
		// -1 lies outside the 0..1 range of the skin's knob, so a missing parameter cannot pass
		// for a real value.
		return knob != nullptr ? knob->GetValue() : -1.0f;
	}

	// The log without the view's size, move, enable and window reports.
	static Lines TakeCalls()
	{
		Lines calls;
		// TakeLog empties the log; only lines naming none of the four filtered reports are kept,
		// in order.
		for (const std::string& line : TakeLog())
			if (line.find(": OnSize") == std::string::npos && line.find(": OnMove") == std::string::npos &&
			    line.find(": OnEnable") == std::string::npos &&
			    line.find(": OnWindowChanged") == std::string::npos)
				calls.push_back(line);
		return calls;
	}

	static Lines AlertTitles()
	{
		Lines titles;
		for (const GUI::CRecordedAlert& alert : GUI::GetRecordedAlerts())
			titles.push_back(alert.m_Title.GetString());
		return titles;
	}
	// Runs the GUI thread's run loop for that long on the manual clock.
	static void Run(int milliseconds)
	{
		// The run loop takes seconds, so Run(40) runs it for 0.04 s; false keeps it running for
		// the whole span instead of returning after the first handled source.
		CFRunLoopRunInMode(kCFRunLoopDefaultMode, milliseconds * 0.001, false);
	}
	double WindowAlpha() const { return msg<double>(m_Window, Sel("alphaValue")); }

	// The native window whose content view holds m_Host; WindowAlpha reads its alpha.
	id m_Window;
	CTestWidget m_Host;
	// Every skin file of a test is written here; PathOf names a file in it without writing it.
	PellixTest::CTempFolder m_Folder;
};

TEST_F(SkinWindow, LoadsInsideTheViewsCreationInOrder)
{
	CLoggingTargets targets("inner");
	CLoggedSkinWindow window(targets);
	// With the report shown, the show_info skin's parse report becomes a recorded alert.
	window.SetShowReport(true);
	// The loaded listener sees what the load did before it: the window sized, auto-focus off, the
	// log cleared, the report shown and the queue of model commands running.
	std::unique_ptr<CFunctionCommand> loaded(new CFunctionCommand(
	    [&]
	    {
		    // The listener reads the window at the moment the event fires, so each logged value is
		    // what the load had done by then.
		    const Core::C2DPoint size = window.GetSize();
		    Log().push_back("loaded " + std::to_string(size.x) + "x" + std::to_string(size.y) + " focus " +
		                    std::to_string(window.GetAutoFocus()) + " log " +
		                    std::to_string(window.GetMessageLog().CountMessages()));
		    // The alert title is logged from inside the listener, which shows the report's alert
		    // was recorded before the loaded event fired.
		    Lines titles = AlertTitles();
		    for (const std::string& title : titles)
			    Log().push_back("alert " + title);
	    }));
	// Added before the open so the event fired by the load is seen.
	window.GetLoadedEvent().AddListener(loaded.get());
	// Auto-focus is turned on first so that the listener's "focus 0" shows the load switched it
	// off.
	window.SetAutoFocus(true);
	const std::string path = Write("info.xml", "<SKIN show_info=\"true\"><PARAM id=\"p\"/></SKIN>");

	ASSERT_TRUE(window.OpenSkin(&m_Host, path.c_str(), true));
	// The wrapped target's OnCreate comes before the loaded event, so the event fires after the
	// view exists.
	EXPECT_EQ(TakeCalls(),
	          (Lines{"inner: OnCreate", "loaded 20x20 focus 0 log 0", "alert Skin Parsing Info"}));
	// The "model_thread" object is in the model only while a skin is loaded; it is checked again
	// after the Destroy below.
	EXPECT_NE(window.GetSkinUI().GetSkinModel()->GetObjects().Find("model_thread"), nullptr);
	EXPECT_TRUE(window.IsLoaded());

	// The recorded alert is not cleared, so the repeated "alert" line shows that the unload
	// recorded no new one: there is still exactly one title.
	window.Destroy();
	EXPECT_EQ(TakeCalls(),
	          (Lines{"inner: OnDestroy", "loaded 20x20 focus 0 log 0", "alert Skin Parsing Info"}))
	    << "the loaded event fires once for the unload";
	EXPECT_FALSE(window.IsLoaded());
	EXPECT_EQ(window.GetSkinUI().GetSkinModel()->GetObjects().Find("model_thread"), nullptr);
	// The command is destroyed before the window (it was declared after it), so it is taken off
	// the event first.
	window.GetLoadedEvent().RemoveListener(loaded.get());
}

TEST_F(SkinWindow, ARefusedCreationOrAFailedParseLeavesNoViewNoEventAndAnEmptyLog)
{
	// refuse makes the wrapped target refuse its creation; a null skin stands for a path in the
	// folder to a file never written.
	const struct
	{
		const char* what;
		bool refuse;
		const char* skin;
		Lines log;
		Lines alerts;
	} cases[] = {
	    {"the wrapped target refuses", true, "<SKIN/>", {"inner: OnCreate", "inner: OnDestroy"}, {}},
	    {"one error in the skin",
	     false,
	     "<SKIN><IMAGE/><PARAM/></SKIN>",
	     {"inner: OnCreate", "inner: OnDestroy"},
	     {"Skin Parsing Error"}},
	    {"a file that is not there",
	     false,
	     nullptr,
	     {"inner: OnCreate", "inner: OnDestroy"},
	     {"Skin Parsing Error"}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		CLoggingTargets targets("inner");
		// m_AcceptsCreate controls whether the wrapped target accepts its creation.
		targets.m_AcceptsCreate = !c.refuse;
		CLoggedSkinWindow window(targets);
		// Auto-focus is set so the failed open can be seen to reset it to false.
		window.SetAutoFocus(true);
		// LogEvent logs "loaded" on each firing; no case expects that line, so a failed open fires
		// no loaded event.
		std::unique_ptr<CFunctionCommand> loaded = PellixTest::LogEvent(window.GetLoadedEvent(), "loaded");
		// The first two cases both write "bad.xml"; each write replaces the file's text.
		const std::string path = c.skin != nullptr ? Write("bad.xml", c.skin) : m_Folder.PathOf("none.xml");
		EXPECT_FALSE(window.OpenSkin(&m_Host, path.c_str(), true));
		// In each case the wrapped target sees OnDestroy right after OnCreate, so whatever view
		// was made is torn down again.
		EXPECT_EQ(TakeCalls(), c.log);
		// A refused creation records no alert, while a parse error and a missing file each record
		// one error alert.
		EXPECT_EQ(AlertTitles(), c.alerts);
		EXPECT_EQ(window.GetNativeHandle(), nullptr);
		EXPECT_FALSE(window.IsLoaded());
		EXPECT_FALSE(window.GetAutoFocus());
		EXPECT_EQ(window.GetMessageLog().CountMessages(), 0);
		EXPECT_EQ(window.GetSkinUI().GetSkinModel()->GetObjects().Find("model_thread"), nullptr);
		window.GetLoadedEvent().RemoveListener(loaded.get());
		// Cleared per case so each case's alert list starts empty.
		GUI::ClearRecordedAlerts();
	}
}

TEST_F(SkinWindow, OpacityBecomesAWindowAlphaThatNeverVanishes)
{
	CGUISkinWindow window;
	std::unique_ptr<CFunctionCommand> changed =
	    PellixTest::LogEvent(window.GetOpacityChangedEvent(), "opacity");
	// Without a view the value is only stored: the native window's alpha stays at 1.
	window.SetOpacity(0.5f);
	EXPECT_EQ(window.GetOpacity(), 0.5f) << "stored without a view";
	EXPECT_EQ(WindowAlpha(), 1.0);
	const std::string path = Write("skin.xml", KnobSkin());
	ASSERT_TRUE(window.OpenSkin(&m_Host, path.c_str(), true));
	EXPECT_EQ(window.GetOpacity(), 1.0f) << "the load starts again from 1";
	// The log is empty, so neither the value stored without a view nor the load's reset to 1 fired
	// the opacity event.
	EXPECT_EQ(TakeLog(), Lines{});

	const struct
	{
		float opacity;
		double alpha;
	} cases[] = {// The window takes no alpha above 1.
	             {0.0f, 0.1392},
	             {0.5f, 0.5706},
	             {1.0f, 1.0},
	             {0.0f, 0.1392}};
	// Opacity 0 maps to an alpha of 0.1392, not 0, so the window stays visible; the last case
	// returns to 0 after 1 and gets the same alpha back.
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.opacity);
		window.SetOpacity(c.opacity);
		EXPECT_NEAR(WindowAlpha(), c.alpha, 5e-5);
	}
	// One event per case: the final 0 is a change again because the value was 1 just before.
	EXPECT_EQ(TakeLog(), (Lines{"opacity", "opacity", "opacity", "opacity"}));
	window.SetOpacity(0.0f);
	EXPECT_EQ(TakeLog(), Lines{}) << "the same value again";
	EXPECT_FLOAT_EQ(window.GetOpacity(), 0.0f);

	// Setting the window's alpha directly makes GetOpacity read 1, while the stored value stays 0:
	// ReapplyOpacity brings the alpha back to 0.1392.
	msg<void>(m_Window, Sel("setAlphaValue:"), 1.0);
	EXPECT_EQ(window.GetOpacity(), 1.0f) << "an opaque window";
	window.ReapplyOpacity();
	EXPECT_NEAR(WindowAlpha(), 0.1392, 5e-5);

	// Moved to another window: the alpha follows, the value and its event do not change.
	id other = NewWindow(NSMakeRect(0, 0, 100, 100));
	// addSubview moves the skin's native view into the other window's content view.
	msg<void>(ContentView(other), Sel("addSubview:"), static_cast<id>(window.GetNativeHandle()));
	EXPECT_NEAR(msg<double>(other, Sel("alphaValue")), 0.1392, 5e-5);
	EXPECT_EQ(TakeLog(), Lines{});
	// The listener command is destroyed before the window, so it is removed first.
	window.GetOpacityChangedEvent().RemoveListener(changed.get());
}

TEST_F(SkinWindow, PersistentValuesSurviveUnloadsOtherSkinsAndFailedLoads)
{
	CGUISkinWindow window;
	window.SetShowReport(false);
	const std::string a = Write("a.xml", KnobSkin());
	// Skin b gives the knob no default, so reading 0.7 from it can only come from the kept value.
	const std::string b = Write("b.xml", "<SKIN><PARAM id=\"knob\" min=\"0\" max=\"1\" persistent=\"true\"/>"
	                                     "<EXPOSED_OBJECTS object_ids=\"knob\"/></SKIN>");
	// The model is built before the error, with the knob at its default.
	const std::string broken =
	    Write("broken.xml", "<SKIN><PARAM id=\"knob\" min=\"0\" max=\"1\" default=\"0.25\" "
	                        "persistent=\"true\"/>"
	                        "<EXPOSED_OBJECTS object_ids=\"knob\"/><PARAM/></SKIN>");
	ASSERT_TRUE(window.OpenSkin(&m_Host, a.c_str(), true));
	EXPECT_FLOAT_EQ(Knob(window), 0.25f);
	// Changed while loaded; the Destroy below keeps the value under the id "knob".
	Param(window, "knob")->SetValue(0.7f);
	window.Destroy();

	EXPECT_TRUE(window.OpenSkin(&m_Host, a.c_str(), true));
	EXPECT_FLOAT_EQ(Knob(window), 0.7f) << "reloaded";
	window.Destroy();
	// The broken skin builds its knob at 0.25 before failing; the 0.7 read from b afterwards shows
	// the failed load did not replace the kept value.
	EXPECT_FALSE(window.OpenSkin(&m_Host, broken.c_str(), true));
	EXPECT_TRUE(window.OpenSkin(&m_Host, b.c_str(), true));
	EXPECT_FLOAT_EQ(Knob(window), 0.7f) << "another skin, after a failed load";
	window.Destroy();
}

TEST_F(SkinWindow, TheRecordHoldsTheCurrentValuesOrTheKeptOnesAndReadsEveryLayout)
{
	CGUISkinWindow window;
	window.SetShowReport(false);
	const std::string path = Write("a.xml", KnobSkin());
	ASSERT_TRUE(window.OpenSkin(&m_Host, path.c_str(), true));
	Param(window, "knob")->SetValue(0.6f);
	Serialization::CMemDataObject withView;
	EXPECT_TRUE(window.Save(withView));
	// Changed after the first save, then unloaded: the save without a view must hold the unload's
	// last value, 0.1.
	Param(window, "knob")->SetValue(0.1f);
	window.Destroy();
	Serialization::CMemDataObject withoutView;
	EXPECT_TRUE(window.Save(withoutView));
	int version = 0;
	EXPECT_TRUE(withoutView.ReadInt("version", version));
	// Version 2 is the current layout; the first layout is built by hand below with version 1
	// written after the state.
	EXPECT_EQ(version, 2);

	// Each record loaded into a new window, then that window's skin.
	Serialization::CMemDataObject first;
	SkinEngine::CSkinModel::CState firstState;
	firstState.m_Params.emplace_back("knob", 0.9f);
	firstState.Serialize(first);
	first.WriteInt("version", 1);
	Serialization::CMemDataObject noState;
	noState.WriteInt("version", 2);
	Serialization::CMemDataObject nothing;
	// A record with no fields at all, not even a version.
	const struct
	{
		const char* what;
		const Serialization::CMemDataObject& record;
		bool read;
		float knob;
	} cases[] = {
	    {"saved with the view", withView, true, 0.6f}, {"saved without a view", withoutView, true, 0.1f},
	    {"the first layout", first, true, 0.9f},       {"version 2 without a state", noState, true, 0.25f},
	    {"no version", nothing, false, 0.25f},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		CGUISkinWindow other;
		other.SetShowReport(false);
		// The record is loaded before any skin is open; its values show up only once OpenSkin
		// builds the model, and a record Load refuses leaves the knob at its default 0.25.
		EXPECT_EQ(other.Load(c.record), c.read);
		ASSERT_TRUE(other.OpenSkin(&m_Host, path.c_str(), true));
		EXPECT_FLOAT_EQ(Knob(other), c.knob);
		other.Destroy();
	}
}

TEST_F(SkinWindow, SaveReportsAFailedWrite)
{
	CGUISkinWindow window;
	for (const char* failing : {"version", "state"})
	{
		SCOPED_TRACE(failing);
		Serialization::CMemDataObject target;
		// The stream fails the write of the one named field; Save reports false for either, with
		// no skin ever opened.
		PellixTest::CFailingWriteStream stream(target, {failing});
		EXPECT_FALSE(window.Save(stream));
	}
}

TEST_F(SkinWindow, AnEditGestureThatChangedRecordedValuesGivesOneSnapshot)
{
	CGUISkinWindow window;
	window.SetShowReport(false);
	CRecordingHistory history;
	// Set before the open so the window reports to it from the load on.
	window.SetHistoryManager(&history);
	const std::string path = Write("a.xml", KnobSkin());
	ASSERT_TRUE(window.OpenSkin(&m_Host, path.c_str(), true));
	CGestureSource first, second;
	window.GetSkinUI().AddCaptureSource(&first);
	window.GetSkinUI().AddCaptureSource(&second);
	// Drops whatever the load logged so only snapshot lines are compared.
	TakeLog();
	DataModel::ICaptureParam& knob = *Param(window, "knob");
	DataModel::ICaptureParam& other = *Param(window, "other");
	// The cases run in order on one window and build on each other's values: after "two controls"
	// the knob is 0.6, so "no change" sets an equal value.
	const struct
	{
		const char* what;
		std::function<void()> act;
		Lines log;
	} cases[] = {
	    {"one change",
	     [&]
	     {
		     first.Begin();
		     knob.SetValue(0.4f);
		     knob.SetValue(0.5f);
		     first.End();
	     },
	     {"snapshot"}},
	    {"two controls",
	     [&]
	     {
		     first.Begin();
		     second.Begin();
		     knob.SetValue(0.6f);
		     first.End();
		     other.SetValue(0.6f);
		     second.End();
	     },
	     {"snapshot"}},
	    {"no change",
	     [&]
	     {
		     first.Begin();
		     knob.SetValue(0.6f);
		     first.End();
	     },
	     {}},
	    {"outside a gesture",
	     [&]
	     {
		     knob.SetValue(0.1f);
		     first.Begin();
		     first.End();
	     },
	     {}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		c.act();
		EXPECT_EQ(TakeLog(), c.log);
	}

	// A loaded record is applied without an edit.
	Serialization::CMemDataObject record;
	// The record holds the knob at 0.1; it is then set to 0.9 outside any gesture, so nothing is
	// logged.
	EXPECT_TRUE(window.Save(record));
	knob.SetValue(0.9f);
	first.Begin();
	// Loading inside an open gesture restores 0.1 and still gives no snapshot.
	window.Load(record);
	first.End();
	EXPECT_EQ(TakeLog(), Lines{});
	EXPECT_FLOAT_EQ(knob.GetValue(), 0.1f);
	// The gesture sources were declared after the window and go first, so they are taken off the
	// skin UI before the end of the test.
	window.GetSkinUI().RemoveCaptureSource(&first);
	window.GetSkinUI().RemoveCaptureSource(&second);
	window.Destroy();
}

TEST_F(SkinWindow, StateChangesArePostedOnceEachWhileTheViewExistsAndNeverReachADestroyedWindow)
{
	const std::string path = Write("a.xml", KnobSkin());
	// On the heap so the window can be destroyed mid-test with reset while the run loop is still
	// to be run.
	std::unique_ptr<CGUISkinWindow> window(new CGUISkinWindow());
	window->SetShowReport(false);
	std::unique_ptr<CFunctionCommand> changed = PellixTest::LogEvent(window->GetStateChangedEvent(), "state");
	ASSERT_TRUE(window->OpenSkin(&m_Host, path.c_str(), true));
	// Run(0) handles whatever the load posted; the log stays empty.
	Run(0);
	EXPECT_EQ(TakeLog(), Lines{}) << "the load itself changes nothing";
	Param(*window, "knob")->SetValue(0.3f);
	Param(*window, "other")->SetValue(0.3f);
	// SetValue only posts the notification; it is delivered when the run loop next runs.
	EXPECT_EQ(TakeLog(), Lines{}) << "posted, not run";
	Run(0);
	// One event per changed parameter, not one for both.
	EXPECT_EQ(TakeLog(), (Lines{"state", "state"}));

	// This change is posted but not yet run when the window goes.
	Param(*window, "knob")->SetValue(0.4f);
	window->GetStateChangedEvent().RemoveListener(changed.get());
	window.reset();
	// The run loop after the reset must deliver nothing from the destroyed window.
	Run(0);
	EXPECT_EQ(TakeLog(), Lines{});
}

TEST_F(SkinWindow, QueuedModelCommandsRunAtTheSkinsPeriodAndGoUnrunWithTheSkin)
{
	const struct
	{
		const char* what;
		std::string attributes;
		int beforeMs;
		int ranMs;
	} cases[] = {
	    {"the default period", "", 40, 10},
	    {"refresh_time_ms", "refresh_time_ms=\"120\"", 110, 10},
	    {"the object's own attribute", "model_thread_refresh_time=\"80\"", 70, 10},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		CGUISkinWindow window;
		window.SetShowReport(false);
		const std::string path = Write("a.xml", KnobSkin(c.attributes));
		// The invoker exists before any skin is loaded and is used again after the load.
		System::IThreadInvoker& invoker = *window.GetSkinUI().GetSkinModel()->GetThreadInvoker();
		int runs = 0;
		// Queued before the load (as the parse queues them) and after it: both wait for the first tick.
		EXPECT_TRUE(invoker.InvokeAsync(new CFunctionCommand([&runs] { ++runs; }), true));
		ASSERT_TRUE(window.OpenSkin(&m_Host, path.c_str(), true));
		EXPECT_TRUE(invoker.InvokeAsync(new CFunctionCommand([&runs] { ++runs; }), true));
		Run(c.beforeMs);
		EXPECT_EQ(runs, 0);
		Run(c.ranMs);
		EXPECT_EQ(runs, 2);

		// The command sets this flag when it is deleted.
		std::atomic<bool> deleted{false};
		EXPECT_TRUE(invoker.InvokeAsync(new CFunctionCommand([&runs] { ++runs; }, &deleted), true));
		window.Destroy();
		// Destroy deletes the queued command without running it.
		EXPECT_TRUE(deleted);
		// 200 ms is longer than every period here, so a tick left behind by the unload would show
		// in runs.
		Run(200);
		EXPECT_EQ(runs, 2);
	}
}

TEST_F(SkinWindow, TheRefreshPriorityStaysUntilASkinGivesAnother)
{
	CGUISkinWindow window;
	// One window across all cases, so a skin without the attribute keeps the priority of the skin
	// before it.
	window.SetShowReport(false);
	const struct
	{
		const char* attributes;
		int priority;
	} cases[] = {{"refresh_priority=\"high\"", 2},
	             {"", 2},
	             {"refresh_priority=\"normal\"", 1},
	             {"refresh_priority=\"none\"", 0},
	             {"", 0}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.attributes);
		const std::string path = Write("a.xml", KnobSkin(c.attributes));
		ASSERT_TRUE(window.OpenSkin(&m_Host, path.c_str(), true));
		EXPECT_EQ(window.GetSkinUI().IsThreadedRefresh(), c.priority);
		window.Destroy();
	}
}

TEST_F(SkinWindow, TheRootPainterTakesTheWindowsSizeAndReplacesTheLastOne)
{
	CGUISkinWindow window;
	// The size is set with no view, and each painter given later is sized to it.
	window.SetSize(Core::C2DPoint(30, 20));
	std::atomic<bool> firstDeleted{false};
	// A painter that notes its deletion.
	class CNotedDrawer : public Graphics::CColorDrawer
	{
	public:
		explicit CNotedDrawer(std::atomic<bool>* deleted)
		    : CColorDrawer(Graphics::CColor(0, 0, 0), true), m_Deleted(deleted)
		{
		}
		~CNotedDrawer() override
		{
			if (m_Deleted != nullptr)
				*m_Deleted = true;
		}

	private:
		std::atomic<bool>* m_Deleted;
	};
	// Replacing this painter below deletes it, which sets firstDeleted.
	window.SetRootWidget(new CNotedDrawer(&firstDeleted));
	EXPECT_EQ(window.GetGraphics()->GetSize(), Core::C2DPoint(30, 20));
	// A null flag means this painter's deletion writes nowhere, so it needs no flag outliving it.
	Graphics::I2DGraphics* second = new CNotedDrawer(nullptr);
	window.SetRootWidget(second);
	EXPECT_TRUE(firstDeleted);
	EXPECT_EQ(window.GetGraphics(), second);
	EXPECT_EQ(second->GetSize(), Core::C2DPoint(30, 20));
}

TEST_F(SkinWindow, TheSkinVariablesReachEveryPass)
{
	CGUISkinWindow window;
	window.SetShowReport(false);
	// The variable is set before the open; $SIDE$ in both width and height is replaced by 33.
	window.GetSkinVariables().SetValue("SIDE", "33");
	const std::string path = Write("v.xml", "<SKIN width=\"$SIDE$\" height=\"$SIDE$\"/>");
	ASSERT_TRUE(window.OpenSkin(&m_Host, path.c_str(), true));
	EXPECT_EQ(window.GetSize(), Core::C2DPoint(33, 33));
	window.Destroy();
}

TEST_F(SkinWindow, ContextClicksRunTheContextCommand)
{
	CGUISkinWindow window;
	int runs = 0;
	CFunctionCommand context([&runs] { ++runs; });
	// The modifier mask carries one bit per modifier, here control.
	const unsigned control = 1u << GUI::kModifierControl;
	// A plain left click is not a context click and is not handled.
	EXPECT_FALSE(window.OnContextLeftClick(CTestMouseEvent(1, 1)));
	// A control-click is handled even with no command set; the right click with no command runs
	// nothing.
	EXPECT_TRUE(window.OnContextLeftClick(CTestMouseEvent(1, 1, 0, control))) << "without a command";
	window.OnRightClick(CTestMouseEvent(1, 1));
	EXPECT_EQ(runs, 0);

	window.SetContextCommand(&context);
	// Shift is not a context modifier: the click is not handled and the command does not run.
	EXPECT_FALSE(window.OnContextLeftClick(CTestMouseEvent(1, 1, 0, 1u << GUI::kModifierShift)));
	EXPECT_EQ(runs, 0);
	EXPECT_TRUE(window.OnContextLeftClick(CTestMouseEvent(1, 1, 0, control)));
	window.OnRightClick(CTestMouseEvent(1, 1));
	// One run for the control-click and one for the right click.
	EXPECT_EQ(runs, 2);
}

TEST_F(SkinWindow, ThePreParseReportFollowsTheOptionsOfTheSkinLoadedLast)
{
	CGUISkinWindow window;
	const std::string plain = Write("p.xml", "<SKIN><PARAM id=\"p\"/></SKIN>");
	const std::string info = Write("i.xml", "<SKIN show_info=\"true\"/>");
	// The first pre-parse has no earlier skin's options: warnings on, information off, so
	// show_info gives no alert.
	EXPECT_NE(window.PreParseSkin(info.c_str()), nullptr);
	EXPECT_EQ(AlertTitles(), Lines{}) << "first pre-parse: warnings on, information off";
	GUI::ClearRecordedAlerts();
	ASSERT_TRUE(window.OpenSkin(&m_Host, info.c_str(), true));
	EXPECT_EQ(AlertTitles(), Lines{"Skin Parsing Info"});
	window.Destroy();
	GUI::ClearRecordedAlerts();
	// The plain skin has no show_info, yet the pre-parse shows information because it follows the
	// options of the info skin loaded last.
	EXPECT_NE(window.PreParseSkin(plain.c_str()), nullptr);
	EXPECT_EQ(AlertTitles(), Lines{"Skin Parsing Info"}) << "the information of the skin loaded before";
	// A missing file gives a null pre-parse.
	EXPECT_EQ(window.PreParseSkin(m_Folder.PathOf("none.xml").c_str()), nullptr);
}

// An image file the skin names and that is missing is a warning of the report at every opening, one
// line however many elements name it, and the skin loads; a skin that hides its warnings opens quietly.
TEST_F(SkinWindow, AMissingImageIsWarnedAtEveryOpeningUnlessTheSkinHidesWarnings)
{
	const struct
	{
		const char* what;
		const char* skin;
		Lines alerts;
	} cases[] = {
	    {"warnings shown", "<SKIN>", {"Skin Parsing Warning", "Skin Parsing Warning"}},
	    {"warnings hidden", "<SKIN show_warnings=\"false\">", {}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		CGUISkinWindow window;
		// The report is shown, so only the skin's show_warnings attribute decides whether warnings
		// are recorded.
		window.SetShowReport(true);
		const std::string path = Write(
		    "missing.xml", std::string(c.skin) + "<ROW><IMAGE image=\"gone.png\"/><IMAGE image=\"gone.png\"/>"
		                                         "</ROW></SKIN>");
		for (int opening = 0; opening < 2; ++opening)
		{
			ASSERT_TRUE(window.OpenSkin(&m_Host, path.c_str(), true));
			EXPECT_TRUE(window.IsLoaded());
			window.Destroy();
		}
		EXPECT_EQ(AlertTitles(), c.alerts);
		// Each alert holds exactly one warning line, with the missing file's full path inside the
		// folder.
		for (const GUI::CRecordedAlert& alert : GUI::GetRecordedAlerts())
			EXPECT_EQ(std::string(alert.m_Text.GetString()),
			          "There were warnings while parsing the skin:\n- warning: image '" +
			              m_Folder.PathOf("gone.png") + "' is missing or cannot be read: it is not shown");
		GUI::ClearRecordedAlerts();
	}
}

// The light widgets of a skin sit in the platform's light-widget hosts, in the native views of the
// window: each host is described with its frame in its superview, indented by depth.
void DescribeHosts(id view, int depth, Lines& lines)
{
	id subviews = msg<id>(view, Sel("subviews"));
	const NSUInteger count = msg<NSUInteger>(subviews, Sel("count"));
	for (NSUInteger i = 0; i < count; ++i)
	{
		id child = msg<id>(subviews, Sel("objectAtIndex:"), i);
		// Views that are not adapters, including any not backed by a widget, are described as
		// "view".
		GUI::CWidget* widget = GUI::CWidget::FromWidgetView(child);
		const NSRect frame = msg<NSRect>(child, Sel("frame"));
		// Two spaces of indent per level; the frame is cut to whole pixels by the cast.
		std::string line(depth * 2, ' ');
		line += dynamic_cast<GUI::CLightWidgetAdapter*>(widget) != nullptr ? "host" : "view";
		line += " " + std::to_string(static_cast<int>(frame.size.width)) + "x" +
		        std::to_string(static_cast<int>(frame.size.height));
		lines.push_back(line);
		// Depth-first, children in the order of the subviews array, so each host's line is
		// followed by its nested hosts' lines.
		DescribeHosts(child, depth + 1, lines);
	}
}

// A skin that takes its content's size shrinks as a collection's items leave: closing the window
// must neither lay it out again for each item nor reach what the unload already released.
TEST_F(SkinWindow, ASkinFittingACollectionClosesCleanly)
{
	const struct
	{
		const char* file;
		const char* content;
		int width;
	} cases[] = {
	    {"collection.xml", "<COLLECTION id='c' count='3'><IMAGE image='dot.png'/></COLLECTION>", 30},
	    {"nested.xml",
	     "<COLLECTION id='c' count='2'><COLLECTION id='$item_id$.d' count='2'><IMAGE image='dot.png'/></COLLECTION>"
	     "</COLLECTION>",
	     40},
	};
	// A 10 × 10 RGBA image with every byte 255, shared by both cases; each image is 10 pixels wide
	// and high.
	ASSERT_TRUE(PellixTest::WriteRGBAPNG(m_Folder.PathOf("dot.png"), 10, 10,
	                                     std::vector<std::uint8_t>(10 * 10 * 4, 255)));
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.file);
		CGUISkinWindow window;
		window.SetShowReport(false);
		const std::string path = Write(c.file, std::string("<SKIN><ROW>") + c.content + "</ROW></SKIN>");
		ASSERT_TRUE(window.OpenSkin(&m_Host, path.c_str(), true));
		// The row's width is the sum of its images: 3 × 10 = 30 for the flat collection, 2 × 2 ×
		// 10 = 40 for the nested one.
		EXPECT_EQ(window.GetSize(), Core::C2DPoint(c.width, 10));
		window.Destroy();
		// The Destroy is what is being tested: it must finish and leave the window unloaded.
		EXPECT_FALSE(window.IsLoaded());
	}
}

TEST_F(SkinWindow, ASkinsLightWidgetsAreHostedInThePlatformsNativeHosts)
{
	CGUISkinWindow window;
	window.SetShowReport(false);
	const std::string path =
	    std::string(PELLIX_SOURCE_ROOT) + "/Tests/SkinEngine/SkinUIFixtures/system_widget.xml";
	ASSERT_TRUE(window.OpenSkin(&m_Host, path.c_str(), true));
	// 48 × 38 is the size of the skin in the fixture file.
	EXPECT_EQ(window.GetSize(), Core::C2DPoint(48, 38));
	Lines lines;
	DescribeHosts(static_cast<id>(window.GetNativeHandle()), 0, lines);
	// Three hosts, each nested inside the one before it.
	EXPECT_EQ(lines, (Lines{"host 48x38", "  host 40x30", "    host 10x10"}));
	window.Destroy();
	lines.clear();
	// After the Destroy the host widget has no subviews at all, hosts or otherwise.
	DescribeHosts(static_cast<id>(m_Host.GetNativeHandle()), 0, lines);
	EXPECT_EQ(lines, Lines{});
}

} // namespace
