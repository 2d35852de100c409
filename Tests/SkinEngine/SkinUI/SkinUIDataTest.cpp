#include <gtest/gtest.h>

#include "Pellix/Core/CCapture.h"
#include "Pellix/CoreUtilities/TDestroyAdapter.h"
#include "Pellix/Layout/CLayoutOptions.h"
#include "Pellix/SkinEngine/CGUISkinData.h"
#include "Pellix/SkinEngine/CSkinWidgetOpenList.h"
#include "Pellix/SkinEngine/TOpenWidgetCommand.h"

#include "SkinEngine/SkinUI/SkinUIFakes.h"
#include "Support/EventRecorder.h"
#include "Support/FunctionCommand.h"

#include <memory>
#include <string>

using namespace Pellix;
using PellixTest::CFakeCaptureSource;
using PellixTest::CFakeNativeWidget;
using PellixTest::CLoggedCell;
using PellixTest::CLoggedCommand;
using PellixTest::CLoggedLightWidget;
using PellixTest::CLoggedRow;
using PellixTest::TLog;
using SkinEngine::CGUISkinData;

namespace
{
// The skin UI's two capture events as "S" and "E".
class CCaptureEvents
{
public:
	explicit CCaptureEvents(SkinEngine::ISkinUI& skinUI)
	    : m_SkinUI(skinUI), m_Started(m_Recorder.Recorder("S")), m_Ended(m_Recorder.Recorder("E"))
	{
		skinUI.GetCaptureStartedEvent().AddListener(&m_Started);
		skinUI.GetCaptureEndedEvent().AddListener(&m_Ended);
	}
	~CCaptureEvents()
	{
		m_SkinUI.GetCaptureStartedEvent().RemoveListener(&m_Started);
		m_SkinUI.GetCaptureEndedEvent().RemoveListener(&m_Ended);
	}
	std::string Take() { return m_Recorder.TakeLog(); }

private:
	SkinEngine::ISkinUI& m_SkinUI;
	PellixTest::CEventRecorder m_Recorder;
	PellixTest::CFunctionCommand m_Started;
	PellixTest::CFunctionCommand m_Ended;
};

// What the skin model does, as seen from an object it disconnects and one it owns.
class CModelWitness : public Core::IDisconnect
{
public:
	CModelWitness(const char* name, TLog& log) : m_Name(name), m_Log(&log) {}
	~CModelWitness() override { m_Log->push_back("delete " + m_Name); }
	void Disconnect() override { m_Log->push_back(m_Name + " disconnected"); }

private:
	std::string m_Name;
	TLog* m_Log;
};

void AddModelWitnesses(CGUISkinData& skinUI, TLog& log)
{
	CModelWitness* link = new CModelWitness("model link", log);
	skinUI.GetSkinModel()->AddDisconnect(link, 0);
	skinUI.GetSkinModel()->AddOwnedObject(new CoreUtilities::TDestroyAdapter<CModelWitness>(link));
}
} // namespace

TEST(SkinUIData, TheGesturesOfAllSourcesCountAsOne)
{
	// Sources outlive the skin UI, which leaves their events when it goes.
	CFakeCaptureSource knob, slider, twice, stranger;
	CGUISkinData skinUI(nullptr, nullptr, nullptr);
	CCaptureEvents events(skinUI);
	skinUI.AddCaptureSource(&knob);
	skinUI.AddCaptureSource(&slider);
	skinUI.AddCaptureSource(&twice);
	skinUI.AddCaptureSource(&twice);

	knob.Start();
	slider.Start();
	knob.End();
	EXPECT_TRUE(skinUI.IsCapturing());
	EXPECT_EQ(events.Take(), "S");
	slider.End();
	EXPECT_FALSE(skinUI.IsCapturing());
	EXPECT_EQ(events.Take(), "E");

	// A surplus end never takes the count below 0: the next gesture starts and ends again.
	slider.End();
	knob.Start();
	knob.End();
	EXPECT_EQ(events.Take(), "S, E");

	// A source registered twice counts twice: its one end does not end the gesture of the other.
	twice.Start();
	knob.Start();
	twice.End();
	EXPECT_TRUE(skinUI.IsCapturing());
	knob.End();
	EXPECT_EQ(events.Take(), "S, E");

	// Removing it removes both entries and all four listeners.
	skinUI.RemoveCaptureSource(&twice);
	twice.Start();
	EXPECT_FALSE(skinUI.IsCapturing());
	EXPECT_EQ(events.Take(), "");
	// A source that was never registered changes nothing.
	skinUI.RemoveCaptureSource(&stranger);
	knob.Start();
	knob.End();
	EXPECT_EQ(events.Take(), "S, E");
}

TEST(SkinUIData, AnItemRemovedDuringItsGestureEndsItSoTheNextGestureCountsAgain)
{
	Core::CCapture knob;
	CFakeCaptureSource other;
	CGUISkinData skinUI(nullptr, nullptr, nullptr);
	CCaptureEvents events(skinUI);
	skinUI.AddCaptureSource(&knob);

	// A collection item with a control of its own, destroyed while that control is dragged.
	std::unique_ptr<CGUISkinData> item(new CGUISkinData(nullptr, nullptr, nullptr));
	Core::CCapture itemControl;
	item->AddCaptureSource(&itemControl);
	skinUI.AddCaptureSource(item.get());
	itemControl.StartCapture();
	EXPECT_EQ(events.Take(), "S");
	skinUI.RemoveCaptureSource(item.get());
	item.reset();
	EXPECT_FALSE(skinUI.IsCapturing());
	EXPECT_EQ(events.Take(), "E");

	knob.StartCapture();
	knob.StopCapture();
	EXPECT_EQ(events.Take(), "S, E");

	// While another source still drags, removing one only drops its share.
	skinUI.AddCaptureSource(&other);
	other.Start();
	knob.StartCapture();
	skinUI.RemoveCaptureSource(&other);
	EXPECT_TRUE(skinUI.IsCapturing());
	knob.StopCapture();
	EXPECT_EQ(events.Take(), "S, E");
}

TEST(SkinUIData, DisconnectTakesTheTreeApartLastRegisteredFirstAndRunsTheCommandsOnce)
{
	TLog log;
	CGUISkinData skinUI(nullptr, nullptr, nullptr);
	AddModelWitnesses(skinUI, log);
	CLoggedCell* root = new CLoggedCell("root", log);
	CLoggedCell* child = new CLoggedCell("child", log);
	root->AddCell(child, Layout::CLayoutOptions(), 1);
	skinUI.AddLayoutCell(root);
	skinUI.AddLayoutCell(child);
	skinUI.AddLayoutCell(nullptr);
	CLoggedLightWidget* panel = new CLoggedLightWidget("panel", log);
	CLoggedLightWidget* button = new CLoggedLightWidget("button", log);
	panel->AddChild(button, true);
	skinUI.AddLightWidget(panel);
	skinUI.AddLightWidget(button);
	skinUI.AddLightWidget(nullptr);
	skinUI.AddDisconnectCommand(new CLoggedCommand("unbind knob", log));
	skinUI.AddDisconnectCommand(nullptr);
	skinUI.AddDisconnectCommand(new CLoggedCommand("unbind text", log));

	// (A group switches its children's layout with its own.) The layout goes off before the model lets
	// go of its objects: a collection's items leaving must not lay the skin out once each.
	skinUI.Disconnect();
	EXPECT_EQ(log, (TLog{"cell child layout off", "cell root layout off", "cell child layout off",
	                     "model link disconnected", "cell child detach", "cell root detach",
	                     "light button leaves", "light panel leaves", "unbind knob ran", "unbind text ran"}));
	log.clear();
	skinUI.Disconnect();
	EXPECT_EQ(log, (TLog{"cell child layout off", "cell root layout off", "cell child detach",
	                     "cell root detach", "light button leaves", "light panel leaves"}));
	log.clear();
	// Each object is deleted once, by the skin UI, although it was an owned child of its parent.
	skinUI.ClearUI();
	EXPECT_EQ(log,
	          (TLog{"cell child layout off", "cell root layout off", "cell child detach", "cell root detach",
	                "light button leaves", "light panel leaves", "delete model link", "delete cell child",
	                "delete cell root", "delete light button", "delete light panel"}));
}

TEST(SkinUIData, ClearUIReleasesEverythingInOrderWithoutEndingTheGesture)
{
	TLog log;
	CFakeCaptureSource knob;
	std::unique_ptr<CGUISkinData> skinUI(new CGUISkinData(nullptr, nullptr, nullptr));
	std::unique_ptr<CCaptureEvents> recorded(new CCaptureEvents(*skinUI));
	CCaptureEvents& events = *recorded;
	skinUI->SetThreadedRefresh(2);
	AddModelWitnesses(*skinUI, log);
	skinUI->AddCaptureSource(&knob);
	skinUI->AddLayoutCell(new CLoggedCell("root", log));
	skinUI->AddLightWidget(new CLoggedLightWidget("panel", log));
	skinUI->AddWidget(new CFakeNativeWidget("adapter", log));
	skinUI->AddWidget(nullptr);
	skinUI->AddWidget(new CFakeNativeWidget("edit box", log));
	CLoggedRow first("first", log), second("second", log);
	skinUI->AddTopLevelObject(&first);
	skinUI->AddTopLevelObject(nullptr);
	skinUI->AddTopLevelObject(&second);
	skinUI->AddDisconnectCommand(new CLoggedCommand("unbind", log));
	skinUI->AddFontFile("fonts/a.ttf", true);
	skinUI->AddFontFile(nullptr, false);
	knob.Start();
	EXPECT_EQ(events.Take(), "S");

	skinUI->ClearUI();
	EXPECT_EQ(log, (TLog{"cell root layout off", "model link disconnected", "cell root detach",
	                     "light panel leaves", "unbind ran", "delete model link", "delete cell root",
	                     "remove row second", "remove row first", "delete edit box", "delete adapter",
	                     "delete light panel"}));
	EXPECT_FALSE(skinUI->IsCapturing());
	EXPECT_EQ(events.Take(), "");
	EXPECT_EQ(skinUI->IsThreadedRefresh(), 2);

	// Every list is empty: a second clear finds nothing, and the source is no longer listened to.
	log.clear();
	skinUI->ClearUI();
	knob.Start();
	EXPECT_EQ(log, TLog());
	EXPECT_EQ(events.Take(), "");
	// The object serves the next load.
	skinUI->AddCaptureSource(&knob);
	knob.Start();
	EXPECT_EQ(events.Take(), "S");
	skinUI->AddLayoutCell(new CLoggedCell("again", log));
	recorded.reset();
	skinUI.reset();
	EXPECT_EQ(log, (TLog{"cell again layout off", "cell again detach", "delete cell again"}));
}

TEST(SkinUIData, ForEachControlDropsThePendingOpenCommandOfEveryNativeWidget)
{
	TLog log;
	CFakeNativeWidget host("host", log), survivor("survivor", log);
	SkinEngine::CSkinWidgetOpenList openList;
	{
		CGUISkinData item(nullptr, nullptr, nullptr);
		CFakeNativeWidget* edit = new CFakeNativeWidget("edit", log);
		CFakeNativeWidget* view = new CFakeNativeWidget("view", log);
		item.AddWidget(edit);
		item.AddWidget(nullptr);
		item.AddWidget(view);
		openList.AddOpenCommand(view, new SkinEngine::TOpenWidgetCommand<GUI::IWidget>(view, &host, nullptr));
		openList.AddOpenCommand(&survivor,
		                        new SkinEngine::TOpenWidgetCommand<GUI::IWidget>(&survivor, &host, nullptr));
		openList.AddOpenCommand(edit, new SkinEngine::TOpenWidgetCommand<GUI::IWidget>(edit, &host, nullptr));
		// The item goes before the list runs: its widgets' commands go first.
		item.ForEachControl(openList);
	}
	openList.RunCommands();
	EXPECT_EQ(log, (TLog{"delete view", "delete edit", "survivor in native"}));
}
