// The skin window's timer thread on the real clock: the model's queued commands run on the GUI thread
// (the test's) on its ticks, and a window destroyed while the thread ticks stops it before anything
// the thread reaches goes.

#include "Graphics/TestFonts.h"
#include "Pellix/DataModel/TICaptureObject.h"
#include "Pellix/SkinEngine/FindDynamicObject.h"
#include "Platform/Pellix/SkinEngine/CGUISkinWindow.h"
#include "StandIn/AppKit/Testing.h"
#include "StandIn/Foundation/CFRunLoop.h"
#include "StandIn/ObjC/ObjCMessage.h"
#include "Support/FunctionCommand.h"
#include "Support/NativeWidgetTest.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace
{

using namespace Pellix;
using PellixTest::CFunctionCommand;

// Upper bound for each wait loop, so a stalled thread fails the test instead of hanging it; the
// loops end as soon as their condition is met.
constexpr int kBoundMilliseconds = 30000;

TEST(SkinWindowTimerThread, RunsTheModelsCommandsOnTheGUIThreadAndStopsBeforeTheWindowGoes)
{
	PellixTest::InstallTestFonts();
	NSApplicationLoad();
	StandIn::AppKit::Testing::Reset();
	PellixTest::CTempFolder folder;
	// A high refresh priority with a 10 ms period, so the timer ticks often during the short waits
	// below.
	const std::string path = folder.WriteFile(
	    "skin.xml", "<SKIN width=\"20\" height=\"20\" refresh_priority=\"high\" refresh_time_ms=\"10\"/>");
	// Built by alloc and init and released with CFRelease at the end.
	id window =
	    msg<id>(msg<id>(objc_getClass("NSWindow"), sel_registerName("alloc")),
	            sel_registerName("initWithContentRect:styleMask:backing:defer:"), NSMakeRect(0, 0, 100, 100),
	            NSUInteger{NSTitledWindowMask}, NSUInteger{NSBackingStoreBuffered}, NO);
	{
		// Scoped so the host is destroyed before the window is released.
		PellixTest::CTestWidget host;
		host.SetSize(Core::C2DPoint(100, 100));
		ASSERT_TRUE(host.CreateIn(msg<id>(window, sel_registerName("contentView"))));
		// The test's own thread is the GUI thread whose run loop the waits below run.
		const std::thread::id gui = std::this_thread::get_id();
		// Three rounds, each creating and destroying a skin window in the same host.
		for (int round = 0; round < 3; ++round)
		{
			SCOPED_TRACE(round);
			std::unique_ptr<SkinEngine::CGUISkinWindow> skin(new SkinEngine::CGUISkinWindow());
			skin->SetShowReport(false);
			ASSERT_TRUE(skin->OpenSkin(&host, path.c_str(), true));
			std::atomic<int> runs{0};
			std::atomic<bool> onGUIThread{true};
			System::IThreadInvoker& invoker = *skin->GetSkinUI().GetSkinModel()->GetThreadInvoker();
			const auto start = std::chrono::steady_clock::now();
			// A command is posted on every pass and the loop runs for 5 ms, until three have run
			// or the bound is reached; commands may pile up, and each one counts.
			while (runs.load() < 3 &&
			       std::chrono::steady_clock::now() - start < std::chrono::milliseconds(kBoundMilliseconds))
			{
				invoker.InvokeAsync(new CFunctionCommand(
				                        [&]
				                        {
					                        // The flag only goes false if a command runs on any
					                        // thread but the test's.
					                        if (std::this_thread::get_id() != gui)
						                        onGUIThread = false;
					                        ++runs;
				                        }),
				                    true);
				CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.005, false);
			}
			EXPECT_GE(runs.load(), 3);
			EXPECT_TRUE(onGUIThread.load());
			// Destroyed while the thread ticks; whatever it posted meanwhile finds nothing.
			skin.reset();
			// The 30 ms run after the reset spans three 10 ms periods, giving any leftover tick or
			// post the chance to run.
			CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.03, false);
		}
	}
	CFRelease(window);
	StandIn::AppKit::Testing::Reset();
}

TEST(SkinWindowTimerThread, EveryPersistentChangeOfAWorkerIsNotifiedOnceOnTheGUIThread)
{
	PellixTest::InstallTestFonts();
	NSApplicationLoad();
	StandIn::AppKit::Testing::Reset();
	PellixTest::CTempFolder folder;
	// The range 0..1000 holds 1 to 500, so every value set below is a distinct change of the knob.
	const std::string path = folder.WriteFile(
	    "skin.xml", "<SKIN width=\"20\" height=\"20\"><PARAM id=\"knob\" min=\"0\" max=\"1000\" "
	                "persistent=\"true\"/><EXPOSED_OBJECTS object_ids=\"knob\"/></SKIN>");
	id window =
	    msg<id>(msg<id>(objc_getClass("NSWindow"), sel_registerName("alloc")),
	            sel_registerName("initWithContentRect:styleMask:backing:defer:"), NSMakeRect(0, 0, 100, 100),
	            NSUInteger{NSTitledWindowMask}, NSUInteger{NSBackingStoreBuffered}, NO);
	{
		PellixTest::CTestWidget host;
		host.SetSize(Core::C2DPoint(100, 100));
		ASSERT_TRUE(host.CreateIn(msg<id>(window, sel_registerName("contentView"))));
		SkinEngine::CGUISkinWindow skin;
		skin.SetShowReport(false);
		ASSERT_TRUE(skin.OpenSkin(&host, path.c_str(), true));
		DataModel::ICaptureParam* knob = SkinEngine::FindDynamicObject<DataModel::ICaptureParam>(
		    skin.GetSkinUI().GetSkinModel()->GetObjects(), "knob", false);
		ASSERT_NE(knob, nullptr);
		const std::thread::id gui = std::this_thread::get_id();
		// Only the listener writes these and the checks below expect it to run on the GUI thread.
		int notified = 0;
		bool onGUIThread = true;
		CFunctionCommand listener(
		    [&]
		    {
			    onGUIThread = onGUIThread && std::this_thread::get_id() == gui;
			    ++notified;
		    });
		// Added after the open, so the load itself is not counted.
		skin.GetStateChangedEvent().AddListener(&listener);
		const int changes = 500;
		std::atomic<bool> done{false};
		// The GUI thread keeps running its loop while the worker changes the value.
		std::thread worker(
		    [&]
		    {
			    for (int i = 1; i <= changes; ++i)
				    knob->SetValue(static_cast<float>(i));
			    done = true;
		    });
		const auto start = std::chrono::steady_clock::now();
		// Waits until the worker has finished and every change has been notified, or until the
		// bound.
		while ((!done.load() || notified < changes) &&
		       std::chrono::steady_clock::now() - start < std::chrono::milliseconds(kBoundMilliseconds))
			CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.001, false);
		worker.join();
		// One zero-length run after the join handles anything the worker posted last.
		CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false);
		// Exactly one notification per change: none merged and none lost.
		EXPECT_EQ(notified, changes);
		EXPECT_TRUE(onGUIThread);
		// The listener was declared after the skin window and goes first, so it is removed before
		// the Destroy.
		skin.GetStateChangedEvent().RemoveListener(&listener);
		skin.Destroy();
	}
	CFRelease(window);
	StandIn::AppKit::Testing::Reset();
}

} // namespace
