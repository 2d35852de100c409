/*
 * Tests the plug-in settings dialog on the AppKit layer. Each test builds a set of working copies:
 * parameters, MIDI CC and automation settings, skin path, refresh rate and use-global flags. It
 * makes the dialog from them in its preset or global form and opens it hidden, then shown. It then
 * drives the dialog through native messages, injected mouse and key events, and the testing hooks
 * for modal sessions, panels, cursors and timers. The fixtures build on one another:
 * SettingsDialog reads tabs, labels, fields and clicks; AutomationPane, MIDIPane and MIDILearn add
 * pane access, typing, list choices and a MIDI message the pane hears only on timer ticks.
 */
#include "Pellix/Audio/Plugin/Editor/CPluginSettingsDialog.h"

#include "Pellix/Audio/Plugin/CAutomationSetting.h"
#include "Pellix/Audio/Plugin/CConstMIDICCMessageTimerProxy.h"
#include "Pellix/Audio/Plugin/CMIDICCMessage.h"
#include "Pellix/Audio/Plugin/CMIDICCSetting.h"
#include "Pellix/Containers/IIterator.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/GUI/CCursor.h"
#include "Pellix/GUI/PlatformServices.h"
#include "Pellix/Serialization/CMemDataObject.h"
#include "Platform/Pellix/GUI/COSXPlatformServices.h"

#include "Graphics/TestFonts.h"
#include "Support/FailingWriteStream.h"
#include "Support/FunctionCommand.h"
#include "Support/GUIEvents.h"
#include "Support/ManualTimerProvider.h"
#include "Support/NativeWidgetTest.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

namespace Plugin = Pellix::Audio::Plugin;
namespace Testing = StandIn::AppKit::Testing;
using Pellix::Core::C2DPoint;
using Pellix::DataModel::Objects::CCaptureParam;
using Pellix::Serialization::CMemDataObject;
using PellixTest::Sel;
using Plugin::CPluginSettingsDialog;
using Strings = std::vector<std::string>;

// Owns count default-constructed C objects and shows them through IVector<I>, so the dialog sees
// interfaces while tests reach the concrete settings.
template <class I, class C> class TTestVector : public virtual Pellix::Containers::IVector<I>
{
public:
	// A count of zero or less leaves the vector empty, which is how tests give a pane no settings.
	explicit TTestVector(int count)
	{
		for (int i = 0; i < count; ++i)
			m_Items.emplace_back(new C());
	}
	int GetCount() const override { return static_cast<int>(m_Items.size()); }
	const I& GetAt(int index) const override { return *m_Items[static_cast<size_t>(index)]; }
	I& GetAt(int index) override { return *m_Items[static_cast<size_t>(index)]; }
	// Returns the same object as GetAt, typed as C, so tests can call SetChannel, Enable and the
	// other concrete setters directly.
	C& operator[](int index) { return *m_Items[static_cast<size_t>(index)]; }

private:
	std::vector<std::unique_ptr<C>> m_Items;
};

// Named parameters, as the plug-in's inputs and outputs.
struct SParams
{
	// Names each parameter with the prefix and its index, for example "Out " and 1 give "Out 1".
	// These names are the row labels the panes show.
	SParams(const char* prefix, int count)
	{
		for (int i = 0; i < count; ++i)
		{
			params.emplace_back(new CCaptureParam());
			params.back()->GetParamInfo().SetName((prefix + std::to_string(i)).c_str());
			// The list holds raw pointers into params, so it is only valid while this SParams
			// lives.
			list.push_back(params.back().get());
		}
	}
	std::vector<std::unique_ptr<CCaptureParam>> params;
	CPluginSettingsDialog::ParamList list;
};

// What the settings commands hand the dialog: working copies and values.
struct SWorkingCopies
{
	// A negative automationRows gives one automation setting per output. A value of zero or more
	// lets a test set a different count, for example (0, 2, 3) gives two output parameters but
	// three automation settings.
	SWorkingCopies(int inputs, int outputs, int automationRows = -1)
	    : inputParams("In ", inputs), inputCC(inputs), outputParams("Out ", outputs), outputCC(outputs),
	      automation(automationRows < 0 ? outputs : automationRows)
	{
		// A path that names no file; the Browse test relies on it being missing.
		skinPath.SetValue("/nowhere/skin.xml");
	}

	// The preset form passes the use-global values, the global form the refresh rate.
	std::unique_ptr<CPluginSettingsDialog> MakeDialog(bool preset)
	{
		// The dialog gets pointers into this struct, so the struct must outlive the dialog. Every
		// test declares the copies before the dialog, so they are destroyed after it. The global
		// form passes the rate and null for all four use-global values; the preset form does the
		// reverse.
		return std::unique_ptr<CPluginSettingsDialog>(new CPluginSettingsDialog(
		    message != nullptr ? message : &lastMessage, &skinPath, inputParams.list, &inputCC, outputParams.list, &outputCC, &automation,
		    preset ? nullptr : &rate, preset ? &useGlobalSkin : nullptr, preset ? &inputUseGlobal : nullptr,
		    preset ? &outputUseGlobal : nullptr, preset ? &automationUseGlobal : nullptr));
	}

	// Heard by the dialog when message stays null.
	Plugin::CMIDICCMessage lastMessage;
	// What the dialog hears instead of the last message, when set.
	const Plugin::IConstMIDICCMessage* message = nullptr;
	Pellix::DataModel::CCaptureText skinPath;
	SParams inputParams;
	TTestVector<Plugin::IMIDICCSetting, Plugin::CMIDICCSetting> inputCC;
	SParams outputParams;
	TTestVector<Plugin::IMIDICCSetting, Plugin::CMIDICCSetting> outputCC;
	TTestVector<Plugin::IAutomationSetting, Plugin::CAutomationSetting> automation;
	// The starting rate. The rate box falls back to it, shown as "20", when the typed text is
	// refused.
	Pellix::Core::TValue<double> rate{20.0};
	Pellix::Core::TValue<bool> useGlobalSkin{false};
	Pellix::Core::TValue<bool> inputUseGlobal{false};
	Pellix::Core::TValue<bool> outputUseGlobal{false};
	Pellix::Core::TValue<bool> automationUseGlobal{false};
};

class SettingsDialog : public PellixTest::CAppKitTest
{
protected:
	// Runs before every test, so fonts and the application exist before any window is built.
	SettingsDialog()
	{
		PellixTest::InstallTestFonts();
		Pellix::GUI::EnsureApplicationLoaded();
	}

	static id View(const Pellix::GUI::IWidget& widget) { return static_cast<id>(widget.GetNativeHandle()); }
	static id Window(const CPluginSettingsDialog& dialog)
	{
		return static_cast<id>(dialog.GetNativeHandle());
	}
	// A nil string becomes "(nil)", so a missing label or value compares as text instead of being
	// read through a null pointer.
	static std::string Text(id string)
	{
		return string != nullptr ? msg<const char*>(string, Sel("UTF8String")) : "(nil)";
	}

	// Reads the native tab view's items in their shown order, so hidden tabs do not appear.
	static Strings TabLabels(CPluginSettingsDialog& dialog)
	{
		id tabView = View(dialog.GetTabWidget());
		Strings labels;
		const NSInteger count = msg<NSInteger>(tabView, Sel("numberOfTabViewItems"));
		for (NSInteger i = 0; i < count; ++i)
			labels.push_back(Text(msg<id>(msg<id>(tabView, Sel("tabViewItemAtIndex:"), i), Sel("label"))));
		return labels;
	}

	static std::string SelectedLabel(CPluginSettingsDialog& dialog)
	{
		return Text(msg<id>(msg<id>(View(dialog.GetTabWidget()), Sel("selectedTabViewItem")), Sel("label")));
	}

	// The texts of the labels a pane shows.
	static Strings Labels(Plugin::CSettingsPane& pane)
	{
		Strings texts;
		// Walks the children of the pane's root light widget and keeps the texts of the text
		// widgets only, in iteration order; check boxes and other widgets are skipped.
		std::unique_ptr<Pellix::Containers::I2WaysIterator<Pellix::GUI::ILightWidget>> it(
		    pane.GetRootLightWidget()->CreateChildIterator());
		for (it->First(); !it->IsEnd(); it->Next())
		{
			if (auto* label = dynamic_cast<Pellix::GUI::LightWidgets::CTextLightWidget*>(&it->GetCurrent()))
				texts.push_back(label->GetText().GetValue());
		}
		return texts;
	}

	static std::string FieldText(const Pellix::GUI::IWidget& box)
	{
		return Text(msg<id>(View(box), Sel("stringValue")));
	}

	// A press and a release of the left button in the middle of the widget.
	static void UserClick(const Pellix::GUI::IWidget& widget)
	{
		const C2DPoint size = widget.GetSize();
		// Converts the widget-local centre into window coordinates, which InjectMouse expects.
		const NSPoint at = PellixTest::InWindow(widget, C2DPoint(size.x / 2, size.y / 2));
		id window = static_cast<id>(widget.GetNativeWindow());
		Testing::InjectMouse(window, NSLeftMouseDown, at);
		Testing::InjectMouse(window, NSLeftMouseUp, at);
		// The next click is a click of its own, not the second of a double click.
		Testing::Clock::Advance(1.0);
	}

	static bool IsChecked(const Pellix::GUI::IWidget& box)
	{
		// Any nonzero native state counts as checked.
		return msg<NSInteger>(View(box), Sel("state")) != 0;
	}

	// As the editor opens it: created hidden, then shown.
	static void Open(CPluginSettingsDialog& dialog)
	{
		// Hiding first makes the window get built without being shown, then title and visibility
		// are set as the editor does. The ASSERT only returns from this helper, so a failed
		// creation does not stop the calling test.
		dialog.SetVisible(false);
		ASSERT_TRUE(dialog.CreateInNativeWindow(nullptr));
		dialog.SetTitle("Settings");
		dialog.SetVisible(true);
	}
};

// Shows that the tab list depends on the counts: "MIDI Input" appears only with inputs, and "MIDI
// Output" and "Automation Output" only with outputs. A stored tab indexes the shown tabs. With 0
// inputs and 2 outputs, tab 1 is "MIDI Output" and tab 3 is past the end, so "General" stays
// selected.
TEST_F(SettingsDialog, TheTabsShownFollowTheListsAndAStoredTabCountsInThem)
{
	const struct
	{
		int inputs;
		int outputs;
		Strings tabs;
		// A stored "tab" and the tab it selects ("" for no change from "General").
		std::vector<std::pair<int, std::string>> stored;
	} cases[] = {
	    {3,
	     2,
	     {"General", "MIDI Input", "MIDI Output", "Automation Output"},
	     {{3, "Automation Output"}, {1, "MIDI Input"}}},
	    {3, 0, {"General", "MIDI Input"}, {{2, "General"}, {3, "General"}, {1, "MIDI Input"}}},
	    {0,
	     2,
	     {"General", "MIDI Output", "Automation Output"},
	     {{1, "MIDI Output"}, {-1, "General"}, {3, "General"}}},
	};
	for (const auto& c : cases)
	{
		for (const auto& stored : c.stored)
		{
			SCOPED_TRACE(testing::Message()
			             << c.inputs << " inputs, " << c.outputs << " outputs, tab " << stored.first);
			SWorkingCopies copies(c.inputs, c.outputs);
			std::unique_ptr<CPluginSettingsDialog> dialog = copies.MakeDialog(true);
			Open(*dialog);
			EXPECT_EQ(TabLabels(*dialog), c.tabs);
			CMemDataObject record;
			// Version 0 is the version the dialog writes, as the next test shows.
			record.WriteInt("v", 0);
			record.WriteInt("tab", stored.first);
			// DeSerialize succeeds even when the stored tab is out of range or negative; only the
			// selection is left unchanged.
			EXPECT_TRUE(dialog->DeSerialize(record));
			EXPECT_EQ(SelectedLabel(*dialog), stored.second);
		}
	}
}

TEST_F(SettingsDialog, TheStateRecordHoldsTheVersionThenTheSelectedTab)
{
	SWorkingCopies copies(3, 2);
	std::unique_ptr<CPluginSettingsDialog> dialog = copies.MakeDialog(false);
	Open(*dialog);
	dialog->GetTabWidget().SelectTab(2);
	CMemDataObject written;
	// The empty list makes no write fail; the stream only records the keys attempted.
	PellixTest::CFailingWriteStream recorder(written, {});
	EXPECT_TRUE(dialog->Serialize(recorder));
	EXPECT_EQ(recorder.GetAttempts(), (Strings{"v", "tab"}));
	int version = -1;
	int tab = -1;
	ASSERT_TRUE(written.ReadInt("v", version));
	ASSERT_TRUE(written.ReadInt("tab", tab));
	EXPECT_EQ(version, 0);
	EXPECT_EQ(tab, 2);
	// Both writes are attempted whatever the first gave.
	PellixTest::CFailingWriteStream failing(written, {"v"});
	// Failing "v" makes Serialize return false, but the attempt log still ends with "tab".
	EXPECT_FALSE(dialog->Serialize(failing));
	EXPECT_EQ(failing.GetAttempts(), (Strings{"v", "tab"}));

	const struct
	{
		const char* name;
		bool hasVersion;
		bool hasTab;
		int version;
		bool read;
		std::string selected;
	} cases[] = {
	    {"a later version", true, true, 7, true, "Automation Output"},
	    {"no version", false, true, 0, false, "General"},
	    {"no tab", true, false, 0, false, "General"},
	    {"an empty record", false, false, 0, false, "General"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		SWorkingCopies fresh(3, 2);
		std::unique_ptr<CPluginSettingsDialog> reader = fresh.MakeDialog(false);
		Open(*reader);
		CMemDataObject record;
		if (c.hasVersion)
			record.WriteInt("v", c.version);
		if (c.hasTab)
			record.WriteInt("tab", 3);
		EXPECT_EQ(reader->DeSerialize(record), c.read);
		EXPECT_EQ(SelectedLabel(*reader), c.selected);
	}
}

// "Ok" and Escape close the window inside their own dispatch.
TEST_F(SettingsDialog, OnlyOkMakesTheModalRunTrue)
{
	const struct
	{
		const char* name;
		std::function<void(CPluginSettingsDialog&, id)> close;
		bool result;
	} cases[] = {
	    {"Ok", [](CPluginSettingsDialog& d, id) { UserClick(d.GetOkButton()); }, true},
	    {"Cancel", [](CPluginSettingsDialog& d, id) { UserClick(d.GetCancelButton()); }, false},
	    {"Escape", [](CPluginSettingsDialog&, id) { Testing::InjectKey("\x1b", "\x1b", 0, true); }, false},
	    {"close box",
	     [](CPluginSettingsDialog&, id window)
	     { msg<void>(window, Sel("performClose:"), static_cast<id>(nullptr)); },
	     false},
	};
	// A fresh set of copies and a fresh dialog for each case, so no case sees the window of
	// another.
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		SWorkingCopies copies(3, 2);
		std::unique_ptr<CPluginSettingsDialog> dialog = copies.MakeDialog(true);
		Open(*dialog);
		CPluginSettingsDialog& d = *dialog;
		// OnNext runs the closing action from inside the modal session. c and d are captured by
		// reference and both outlive DoModal.
		Testing::Modal::OnNext([&](id window) { c.close(d, window); });
		EXPECT_EQ(dialog->DoModal(), c.result);
		EXPECT_FALSE(dialog->IsCreated());
		// m_ByDefault false means the dialog ended the session itself rather than the harness
		// ending it.
		EXPECT_FALSE(Testing::Modal::Log().back().m_ByDefault) << "the session was ended by the dialog";
	}
}

// Destroying and reopening the window rebuilds it. Four tabs, not eight, and one destroy event per
// Ok prove the second build replaced the first instead of adding to it.
TEST_F(SettingsDialog, AWindowCreatedAgainKeepsOneCommandPerButton)
{
	SWorkingCopies copies(3, 2);
	std::unique_ptr<CPluginSettingsDialog> dialog = copies.MakeDialog(true);
	Open(*dialog);
	dialog->Destroy();
	Open(*dialog);
	EXPECT_EQ(TabLabels(*dialog).size(), 4u);
	int destroyed = 0;
	PellixTest::CFunctionCommand onDestroy([&destroyed] { ++destroyed; });
	// The listener is removed before onDestroy goes out of scope, so later destroys do not call
	// into a dead command.
	dialog->GetDestroyEvent().AddListener(&onDestroy);
	CPluginSettingsDialog& d = *dialog;
	// A second Ok command would run OnOk again on a closed window.
	Testing::Modal::OnNext([&d](id) { UserClick(d.GetOkButton()); });
	EXPECT_TRUE(dialog->DoModal());
	EXPECT_EQ(destroyed, 1);
	dialog->GetDestroyEvent().RemoveListener(&onDestroy);
	// And a third time, destroyed with the window open.
	Open(*dialog);
	// The destructor has to close a window that is still open.
	dialog.reset();
}

// Here the working cursor is the arrow: another one is shown before.
TEST_F(SettingsDialog, TheWorkingCursorShowsDuringTheBuildAndTheFormerOneAfter)
{
	// The working cursor's name is read once and kept as a string; the handle is released straight
	// after.
	CFTypeHandle working = Pellix::GUI::CreateSystemCursor(Pellix::GUI::CCursor::kWorking);
	const std::string workingName = Testing::Cursors::Name(static_cast<id>(working));
	Pellix::GUI::ReleaseCursor(working);
	CFTypeHandle beam = Pellix::GUI::CreateSystemCursor(Pellix::GUI::CCursor::kIBeam);
	Pellix::GUI::SetCurrentCursor(beam);
	Pellix::GUI::ReleaseCursor(beam);
	const std::string before = Testing::Cursors::Name(static_cast<id>(Pellix::GUI::GetCurrentCursor()));
	// The I-beam is set first so that "restored" can be told apart from "left as the working
	// cursor".
	ASSERT_NE(workingName, before);
	const size_t start = Testing::Cursors::Log().size();
	// Copies only the log entries added since start, so cursor changes made before this test do
	// not count.
	const auto setSince = [start]
	{
		const Strings log = Testing::Cursors::Log();
		return Strings(log.begin() + static_cast<std::ptrdiff_t>(start), log.end());
	};

	SWorkingCopies copies(3, 2);
	std::unique_ptr<CPluginSettingsDialog> dialog = copies.MakeDialog(true);
	Open(*dialog);
	// A single open logs exactly two entries: the working cursor, then the former one.
	EXPECT_EQ(setSince(), (Strings{workingName, before}));

	// Without a window there is no content widget: nothing is built.
	std::unique_ptr<CPluginSettingsDialog> unbuilt = copies.MakeDialog(true);
	PellixTest::CTestCreateEvent event;
	// OnCreate without a native window still switches to the working cursor and back, but returns
	// false and builds no pane.
	EXPECT_FALSE(unbuilt->OnCreate(event));
	EXPECT_EQ(setSince(), (Strings{workingName, before, workingName, before}));
	EXPECT_FALSE(unbuilt->GetGeneralPane().IsCreated());
}

TEST_F(SettingsDialog, TheTabsPanesAndButtonsTakeTheirPlaces)
{
	SWorkingCopies copies(3, 2);
	std::unique_ptr<CPluginSettingsDialog> dialog = copies.MakeDialog(true);
	Open(*dialog);
	// The tab widget is 680 by 540. Each pane inside it is 665 by 510 at (5, 24), which leaves
	// room for the tab strip above the pane.
	EXPECT_EQ(dialog->GetTabWidget().GetSize(), C2DPoint(680, 540));
	Plugin::CSettingsPane* panes[] = {&dialog->GetGeneralPane(), &dialog->GetMIDIInputPane(),
	                                  &dialog->GetMIDIOutputPane(), &dialog->GetAutomationPane()};
	for (Plugin::CSettingsPane* pane : panes)
	{
		ASSERT_TRUE(pane->IsCreated());
		EXPECT_EQ(pane->GetSize(), C2DPoint(665, 510));
		EXPECT_EQ(pane->GetPosition(), C2DPoint(5, 24));
	}
	EXPECT_FALSE(dialog->GetMIDIInputPane().IsOutput());
	EXPECT_TRUE(dialog->GetMIDIOutputPane().IsOutput());
	// Every tab shown, the last one first: the pages keep their place.
	for (int tab : {3, 1, 0, 2})
	{
		dialog->GetTabWidget().SelectTab(tab);
		ASSERT_EQ(dialog->GetTabWidget().GetSelectedTab(), tab);
		EXPECT_EQ(panes[tab]->GetSize(), C2DPoint(665, 510)) << "tab " << tab;
		EXPECT_EQ(panes[tab]->GetPosition(), C2DPoint(5, 24)) << "tab " << tab;
	}

	// The column: margins 4, spacing 4; the buttons' row right-aligned, margins 2, spacing 5.
	const C2DPoint content = dialog->GetContentWidget()->GetSize();
	const C2DPoint tabs = dialog->GetTabWidget().GetPosition();
	EXPECT_EQ(tabs, C2DPoint(4, 4));
	// The content is the tab widget's width plus a 4 margin on each side: 680 + 8 = 688.
	EXPECT_EQ(content.x, 680 + 2 * 4);
	const Pellix::GUI::Widgets::CButton& ok = dialog->GetOkButton();
	const Pellix::GUI::Widgets::CButton& cancel = dialog->GetCancelButton();
	EXPECT_EQ(ok.GetPosition().x + ok.GetSize().x + 5, cancel.GetPosition().x);
	EXPECT_EQ(ok.GetPosition().y, cancel.GetPosition().y);
	// Cancel's right edge sits at 688 - 4 - 2 = 682: the column margin plus the row's own margin.
	EXPECT_EQ(cancel.GetPosition().x + cancel.GetSize().x, content.x - 4 - 2);
	// Buttons start at y 550: the 4 top margin, the 540 tab height, the 4 spacing and the row's 2
	// margin.
	EXPECT_EQ(ok.GetPosition().y, 4 + 540 + 4 + 2);
	EXPECT_EQ(content.y, ok.GetPosition().y + ok.GetSize().y + 2 + 4);
	EXPECT_EQ(Text(msg<id>(View(ok), Sel("title"))), "Ok");
	EXPECT_EQ(Text(msg<id>(View(cancel), Sel("title"))), "Cancel");
}

// The preset form shows the use-global skin row but no rate; the global form shows the rate row
// but no skin check box.
TEST_F(SettingsDialog, TheGeneralPaneShowsTheRowsOfItsForm)
{
	const struct
	{
		bool preset;
		double rate;
		Strings labels;
		const char* rateText;
	} cases[] = {
	    {true, 20.0, {"Use global skin", "Skin file path:"}, nullptr},
	    {false, 47.6, {"Skin file path:", "Output data refresh rate:", "Hz"}, "48"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.preset ? "preset" : "global");
		SWorkingCopies copies(3, 2);
		copies.rate.SetValue(c.rate);
		std::unique_ptr<CPluginSettingsDialog> dialog = copies.MakeDialog(c.preset);
		Open(*dialog);
		Plugin::CGeneralSettingsPane& pane = dialog->GetGeneralPane();
		EXPECT_EQ(Labels(pane), c.labels);
		EXPECT_EQ(pane.GetSkinCheckBox() != nullptr, c.preset);
		ASSERT_EQ(pane.GetRateBox() != nullptr, c.rateText != nullptr);
		EXPECT_EQ(FieldText(pane.GetPathBox()), "/nowhere/skin.xml");
		EXPECT_TRUE(pane.GetPathBox().IsEnabled());
		EXPECT_TRUE(pane.GetBrowseButton().IsEnabled());
		// The path row: the box, then the button 10 to its right.
		EXPECT_EQ(pane.GetPathBox().GetSize(), C2DPoint(450, 20));
		EXPECT_EQ(pane.GetPathBox().GetPosition().x, 15);
		// The Browse button sits at 15 + 450 + 10 = 475.
		EXPECT_EQ(pane.GetBrowseButton().GetPosition().x, 15 + 450 + 10);
		if (c.rateText != nullptr)
		{
			EXPECT_EQ(FieldText(*pane.GetRateBox()), c.rateText);
			EXPECT_EQ(pane.GetRateBox()->GetSize().x, 35);
			EXPECT_GT(pane.GetRateBox()->GetPosition().y, pane.GetPathBox().GetPosition().y);
		}
		// The pane's content is painted in the text background colour, from its top-left corner
		// (the tab widget at (4, 4), the pane at (5, 24) in it).
		const Pellix::Graphics::CColor background = Pellix::GUI::GetSystemColorRGB(2);
		// The pixel two in from the pane's corner, at window point (11, 30), must match the colour
		// packed as 0xRRGGBB: red shifted by 16, green by 8, blue low.
		EXPECT_EQ(Testing::GetPixel(Window(*dialog), 4 + 5 + 2, 4 + 24 + 2),
		          (uint32_t{background.r} << 16) | (uint32_t{background.g} << 8) | background.b);
		const PellixTest::CTempFolder folder;
		const std::string snapshot =
		    folder.PathOf(std::string("SettingsDialog-") + (c.preset ? "preset" : "global") + ".png");
		// Only checks that the snapshot can be written; the image is not compared.
		EXPECT_TRUE(Testing::Snapshot(Window(*dialog), snapshot.c_str()));
	}
}

// A use-global skin that is already true must disable the path box and Browse as the pane is
// built, and each click on the box flips both the value and the enabling.
TEST_F(SettingsDialog, UseGlobalSkinGreysThePathRowFromTheFirstFrame)
{
	SWorkingCopies copies(3, 2);
	copies.useGlobalSkin.SetValue(true);
	std::unique_ptr<CPluginSettingsDialog> dialog = copies.MakeDialog(true);
	Open(*dialog);
	Plugin::CGeneralSettingsPane& pane = dialog->GetGeneralPane();
	ASSERT_NE(pane.GetSkinCheckBox(), nullptr);
	EXPECT_TRUE(IsChecked(*pane.GetSkinCheckBox()));
	EXPECT_FALSE(pane.GetPathBox().IsEnabled());
	EXPECT_FALSE(pane.GetBrowseButton().IsEnabled());

	UserClick(*pane.GetSkinCheckBox());
	EXPECT_FALSE(copies.useGlobalSkin.GetValue());
	EXPECT_TRUE(pane.GetPathBox().IsEnabled());
	EXPECT_TRUE(pane.GetBrowseButton().IsEnabled());
	UserClick(*pane.GetSkinCheckBox());
	EXPECT_TRUE(copies.useGlobalSkin.GetValue());
	// On the second click only Browse is checked for being disabled.
	EXPECT_FALSE(pane.GetBrowseButton().IsEnabled());
}

// What the box writes when its editing ends: only a finite number reaches the rate, unclamped.
TEST_F(SettingsDialog, TheRateBoxPassesOnlyNumbersTypedInIt)
{
	const struct
	{
		const char* typed;
		double rate;
		const char* shown;
	} cases[] = {{"35", 35.0, "35"},    {"700", 700.0, "700"}, {"12.6", 12.6000003814697265625, "13"},
	             {"abc", 20.0, "20"},   {"", 20.0, "20"},      {"nan", 20.0, "20"},
	             {"1e999", 20.0, "20"}, {"-inf", 20.0, "20"}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.typed);
		SWorkingCopies copies(0, 0);
		std::unique_ptr<CPluginSettingsDialog> dialog = copies.MakeDialog(false);
		Open(*dialog);
		Pellix::DataModel::GUIWidgets::CGUISysParamTextEditBox& box = *dialog->GetGeneralPane().GetRateBox();
		// As typed: the field shows the text, then the box writes it.
		id typed =
		    msg<id>(msg<id>(objc_getClass("NSString"), Sel("alloc")), Sel("initWithUTF8String:"), c.typed);
		// Sets the native field first, then writes the same text to the box's value, in the order
		// a finished edit would.
		msg<void>(View(box), Sel("setStringValue:"), typed);
		// Balances the alloc of the string made above.
		CFRelease(typed);
		box.GetTextValue()->SetValue(c.typed);
		EXPECT_EQ(copies.rate.GetValue(), c.rate);
		// After a refusal the field shows the kept rate again, as "20".
		EXPECT_EQ(FieldText(box), c.shown);
	}
}

// Browse opens an "open" panel for xml files. It starts in the folder of the current path only
// when that file exists, given with a trailing slash, and it starts with no folder otherwise.
TEST_F(SettingsDialog, BrowseOffersSkinFilesFromTheFolderOfTheCurrentPath)
{
	PellixTest::CTempFolder folder;
	const std::string existing = folder.WriteFile("mine.xml", "<SKIN/>");
	const struct
	{
		const char* name;
		std::string path;
		bool accept;
		std::string startFolder;
		std::string result;
	} cases[] = {
	    {"an existing file, accepted", existing, true, folder.GetPath() + "/", "/other/chosen.xml"},
	    {"a missing file, accepted", "/nowhere/skin.xml", true, "", "/other/chosen.xml"},
	    {"no path, refused", "", false, "", ""},
	    {"an existing file, refused", existing, false, folder.GetPath() + "/", existing},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		SWorkingCopies copies(0, 0);
		copies.skinPath.SetValue(c.path.c_str());
		std::unique_ptr<CPluginSettingsDialog> dialog = copies.MakeDialog(false);
		Open(*dialog);
		// Queues the panel's answer and the path it returns, for the next panel shown.
		Testing::Panels::AnswerNext(c.accept, "/other/chosen.xml");
		dialog->GetGeneralPane().GetBrowseButton().Click();
		ASSERT_FALSE(Testing::Panels::Log().empty());
		const Testing::Panels::SRecord shown = Testing::Panels::Log().back();
		EXPECT_EQ(shown.m_Kind, "open");
		EXPECT_EQ(shown.m_Types, Strings{"xml"});
		EXPECT_EQ(shown.m_Directory, c.startFolder);
		// An accepted panel writes the chosen path to both the setting and the field. A refused
		// one leaves them as they were, including empty.
		EXPECT_EQ(std::string(copies.skinPath.GetValue()), c.result);
		EXPECT_EQ(FieldText(dialog->GetGeneralPane().GetPathBox()), c.result);
	}
}

// The automation pane's check boxes: "Use global setting" first when shown, "All Parameters " next,
// then one per row.
class AutomationPane : public SettingsDialog
{
protected:
	// The pane owns these boxes; the reference holds only while the pane stays built.
	static const std::vector<std::unique_ptr<Pellix::DataModel::GUIWidgets::CGUISysParamCheckBox>>& Boxes(CPluginSettingsDialog& dialog)
	{
		return dialog.GetAutomationPane().GetControls();
	}

	void OpenOnAutomation(CPluginSettingsDialog& dialog)
	{
		Open(dialog);
		// Automation Output is the last tab whenever there are outputs, so the last index selects
		// it. The ASSERT below returns only from this helper.
		dialog.GetTabWidget().SelectTab(static_cast<int>(TabLabels(dialog).size()) - 1);
		ASSERT_EQ(SelectedLabel(dialog), "Automation Output");
	}
};

// The pane makes one row for each index that has both a parameter and a setting, so the row count
// is the smaller of the two: (2, 3) and (3, 2) both give two rows, (3, 0) gives none.
TEST_F(AutomationPane, ShowsOneRowPerSettingThatHasAParameter)
{
	const struct
	{
		int parameters;
		int settings;
		Strings names;
	} cases[] = {{2, 3, {"Out 0", "Out 1"}}, {3, 2, {"Out 0", "Out 1"}}, {3, 0, {}}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.parameters << " parameters, " << c.settings << " settings");
		SWorkingCopies copies(0, c.parameters, c.settings);
		std::unique_ptr<CPluginSettingsDialog> dialog = copies.MakeDialog(false);
		OpenOnAutomation(*dialog);
		// "All Parameters " keeps its trailing space, as the pane labels it.
		Strings expected{"Parameter Name", "Enable", "Automation", "All Parameters "};
		expected.insert(expected.end(), c.names.begin(), c.names.end());
		EXPECT_EQ(Labels(dialog->GetAutomationPane()), expected);
		// In the global form there is no use-global box, so the boxes are the all-rows box plus
		// one per row.
		EXPECT_EQ(Boxes(*dialog).size(), 1 + c.names.size());
	}
}

// In the preset form a "Use global setting" box comes first. It stays enabled, and its value greys
// or ungreys every other box of the table.
TEST_F(AutomationPane, UseGlobalSettingGreysEveryCheckBoxOfTheTable)
{
	const struct
	{
		const char* name;
		bool preset;
		bool useGlobal;
	} cases[] = {
	    {"global form", false, false}, {"use global off", true, false}, {"use global on", true, true}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		SWorkingCopies copies(0, 2);
		copies.automationUseGlobal.SetValue(c.useGlobal);
		std::unique_ptr<CPluginSettingsDialog> dialog = copies.MakeDialog(c.preset);
		OpenOnAutomation(*dialog);
		const Strings labels = Labels(dialog->GetAutomationPane());
		ASSERT_FALSE(labels.empty());
		EXPECT_EQ(labels.front() == "Use global setting", c.preset);
		const size_t first = c.preset ? 1 : 0;
		// The table has the all-rows box plus two rows, and the use-global box is added on top of
		// these in the preset form.
		ASSERT_EQ(Boxes(*dialog).size(), first + 3);
		for (size_t i = first; i < Boxes(*dialog).size(); ++i)
			EXPECT_EQ(Boxes(*dialog)[i]->IsEnabled(), !c.useGlobal) << "box " << i;
		if (!c.preset)
			continue;
		EXPECT_TRUE(Boxes(*dialog)[0]->IsEnabled());
		UserClick(*Boxes(*dialog)[0]);
		EXPECT_EQ(copies.automationUseGlobal.GetValue(), !c.useGlobal);
		for (size_t i = first; i < Boxes(*dialog).size(); ++i)
			EXPECT_EQ(Boxes(*dialog)[i]->IsEnabled(), c.useGlobal) << "box " << i;
	}
}

// The all-rows box starts unchecked whatever the rows hold. Each click sets every automation
// setting to its new state, and a later click on one row changes only that row.
TEST_F(AutomationPane, AllParametersSetsEveryRowAndRowsKeepTheirOwnLaterChanges)
{
	SWorkingCopies copies(0, 3);
	// On, off, on: this lets the test check that boxes 1 and 2 mirror settings 0 and 1 at opening.
	copies.automation[0].Enable(true);
	copies.automation[1].Enable(false);
	copies.automation[2].Enable(true);
	std::unique_ptr<CPluginSettingsDialog> dialog = copies.MakeDialog(false);
	OpenOnAutomation(*dialog);
	const auto& boxes = Boxes(*dialog);
	ASSERT_EQ(boxes.size(), 4u);
	EXPECT_FALSE(IsChecked(*boxes[0])) << "the all-rows box follows no row";
	EXPECT_TRUE(IsChecked(*boxes[1]));
	EXPECT_FALSE(IsChecked(*boxes[2]));

	const auto states = [&copies]
	{
		std::vector<bool> enabled;
		for (int i = 0; i < copies.automation.GetCount(); ++i)
			enabled.push_back(copies.automation[i].IsEnabled());
		return enabled;
	};
	UserClick(*boxes[0]);
	EXPECT_EQ(states(), (std::vector<bool>{true, true, true}));
	UserClick(*boxes[0]);
	EXPECT_EQ(states(), (std::vector<bool>{false, false, false}));
	for (size_t i = 1; i < boxes.size(); ++i)
		EXPECT_FALSE(IsChecked(*boxes[i]));
	// boxes[2] is the row of setting 1, so only the middle state turns on.
	UserClick(*boxes[2]);
	EXPECT_EQ(states(), (std::vector<bool>{false, true, false}));
	EXPECT_FALSE(IsChecked(*boxes[0]));
}


// The MIDI panes: rows of channel, CC, enable, Learn, response, Min and Max.
class MIDIPane : public SettingsDialog
{
protected:
	using CRow = Plugin::CMIDICCSettingsPane::SRow;

	// Picks the output or input pane of the same dialog.
	static Plugin::CMIDICCSettingsPane& Pane(CPluginSettingsDialog& dialog, bool output)
	{
		return output ? dialog.GetMIDIOutputPane() : dialog.GetMIDIInputPane();
	}

	// As typed: the field shows the text, then the box writes it when the editing ends.
	static void Type(Pellix::DataModel::GUIWidgets::CGUISysParamTextEditBox& box, const char* text)
	{
		id typed = msg<id>(msg<id>(objc_getClass("NSString"), Sel("alloc")), Sel("initWithUTF8String:"), text);
		msg<void>(View(box), Sel("setStringValue:"), typed);
		CFRelease(typed);
		// Wraps the write in a capture, as an edit gesture would; the rate test above writes
		// without one.
		box.GetTextValue()->StartCapture();
		box.GetTextValue()->SetValue(text);
		box.GetTextValue()->StopCapture();
	}

	static void Choose(Pellix::DataModel::GUIWidgets::CGUISysParamDropDownList& list, int index)
	{
		// Fires start, change and end in order, as a user's choice in the list would.
		list.GetEventsHandler()->OnSelectionStarted();
		list.GetEventsHandler()->OnSelectionChanged(index);
		list.GetEventsHandler()->OnSelectionEnded();
	}

	// Shows the pane's tab: only the pane shown takes clicks.
	static void Show(CPluginSettingsDialog& dialog, bool output)
	{
		// Finds the tab by its label, since its index depends on which tabs the counts made
		// visible.
		const Strings labels = TabLabels(dialog);
		const auto found = std::find(labels.begin(), labels.end(), output ? "MIDI Output" : "MIDI Input");
		ASSERT_NE(found, labels.end());
		dialog.GetTabWidget().SelectTab(static_cast<int>(found - labels.begin()));
	}

	static Strings Entries(const Pellix::DataModel::GUIWidgets::CGUISysParamDropDownList& list)
	{
		Strings titles;
		const NSInteger count = msg<NSInteger>(View(list), Sel("numberOfItems"));
		for (NSInteger i = 0; i < count; ++i)
			titles.push_back(Text(msg<id>(msg<id>(View(list), Sel("itemAtIndex:"), i), Sel("title"))));
		return titles;
	}

	// Prints every output setting as channel/CC, for example "4/9 2/2 2/2 ".
	static std::string Channels(SWorkingCopies& copies)
	{
		std::string text;
		for (int i = 0; i < copies.outputCC.GetCount(); ++i)
			text += std::to_string(copies.outputCC[i].GetChannel()) + "/" + std::to_string(copies.outputCC[i].GetCC()) + " ";
		return text;
	}
};

// Input channels run from 0 to 16 and output channels from 1 to 16. Typing "0" in an output row
// stores 1, the low end of that range, while an input row keeps 0.
TEST_F(MIDIPane, InputAndOutputFormsDifferInTheChannelRange)
{
	const struct
	{
		bool output;
		const char* channelHint;
		const char* allChannel;
		int channelAfterZero;
	} cases[] = {{false, "(0-16)", "0", 0}, {true, "(1-16)", "1", 1}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.output ? "output" : "input");
		SWorkingCopies copies(2, 2);
		copies.inputParams.params[0]->GetParamInfo().SetUnit("Hz");
		copies.outputParams.params[0]->GetParamInfo().SetUnit("Hz");
		std::unique_ptr<CPluginSettingsDialog> dialog = copies.MakeDialog(false);
		Open(*dialog);
		Plugin::CMIDICCSettingsPane& pane = Pane(*dialog, c.output);
		const Strings labels = Labels(pane);
		// The first 11 labels are the header and the all-rows label; the row names follow them.
		const Strings header(labels.begin(), labels.begin() + 11);
		EXPECT_EQ(header, (Strings{"Parameter Name", "Channel", c.channelHint, "CC", "(0-127)", "Enable", "MIDI",
		                           "Response", "Min", "Max", "All Parameters "}));
		EXPECT_EQ(FieldText(*pane.GetAllRow().m_ChannelBox), c.allChannel);
		const Strings responses = Entries(*pane.GetAllRow().m_ResponseList);
		EXPECT_EQ(responses, (Strings{"Fast 5", "Fast 4", "Fast 3", "Fast 2", "Fast 1", "Fast", "Linear", "Slow",
		                              "Slow 1", "Slow 2", "Slow 3", "Slow 4", "Slow 5"}));
		// Index 6 of the 13 responses is "Linear", the middle entry, which the all-rows list
		// selects at opening.
		EXPECT_EQ(msg<NSInteger>(View(*pane.GetAllRow().m_ResponseList), Sel("indexOfSelectedItem")), 6);
		ASSERT_EQ(pane.GetRows().size(), 2u);
		EXPECT_EQ(Entries(*pane.GetRows()[1].m_ResponseList), responses);
		// With a unit the range shows it; without, the value alone.
		EXPECT_STREQ(pane.GetRows()[0].m_MinControl->GetViewer().GetValueToText().GetTemplate(),
		             "{text_value} {unit}");
		EXPECT_STREQ(pane.GetRows()[1].m_MaxControl->GetViewer().GetValueToText().GetTemplate(), "{text_value}");
		EXPECT_TRUE(pane.GetRows()[0].m_MinControl->GetViewer().GetValueToText().GetUseSIPrefix());

		Type(*pane.GetRows()[0].m_ChannelBox, "0");
		auto& settings = c.output ? copies.outputCC : copies.inputCC;
		EXPECT_EQ(settings[0].GetChannel(), c.channelAfterZero);
		Type(*pane.GetRows()[0].m_ChannelBox, "12");
		EXPECT_EQ(settings[0].GetChannel(), 12);
		EXPECT_EQ(FieldText(*pane.GetRows()[0].m_ChannelBox), "12");
	}
}

// Builds the dialog by hand with no output parameters and no use-global values, so the input
// pane's row count can be set apart from the output side.
TEST_F(MIDIPane, ShowsOneRowPerSettingThatHasAParameter)
{
	const struct
	{
		int parameters;
		int settings;
		size_t rows;
	} cases[] = {{2, 3, 2}, {3, 2, 2}, {3, 0, 0}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.parameters << " parameters, " << c.settings << " settings");
		SWorkingCopies copies(0, 0);
		SParams params("P ", c.parameters);
		TTestVector<Plugin::IMIDICCSetting, Plugin::CMIDICCSetting> settings(c.settings);
		CPluginSettingsDialog dialog(&copies.lastMessage, &copies.skinPath, params.list, &settings, {},
		                             &copies.outputCC, &copies.automation, &copies.rate, nullptr, nullptr,
		                             nullptr, nullptr);
		Open(dialog);
		EXPECT_EQ(dialog.GetMIDIInputPane().GetRows().size(), c.rows);
		if (c.rows == 0)
			continue;
		const Strings labels = Labels(dialog.GetMIDIInputPane());
		// The row names are the last labels the pane shows.
		EXPECT_EQ(Strings(labels.end() - 2, labels.end()), (Strings{"P 0", "P 1"}));
	}
}

class MIDILearn : public MIDIPane
{
protected:
	// The proxy wraps source and timers. It is declared after both, so it is constructed after
	// them and destroyed before them.
	MIDILearn() : proxy(source, timers) {}

	// A message arrives; the pane hears of it at the proxy's next tick.
	void Receive(int channel, int cc, bool tick = true)
	{
		source.SetChannel(channel);
		source.SetCC(cc);
		if (tick)
			timers.Advance(50);
	}

	PellixTest::CManualTimerProvider timers;
	Plugin::CMIDICCMessage source;
	Plugin::CConstMIDICCMessageTimerProxy proxy;
};

// Turning Learn on in a row takes the message already held at once. Turning Learn on in another
// row turns the first off. After that only ticks bring new values.
TEST_F(MIDILearn, OneRowLearnsAtATimeFromTheMessagesOfTheTicks)
{
	SWorkingCopies copies(0, 3);
	copies.message = &proxy;
	for (int i = 0; i < 3; ++i)
	{
		copies.outputCC[i].SetChannel(2);
		copies.outputCC[i].SetCC(2);
	}
	// 4/9 is held before the dialog exists, so the first Learn has it to take.
	Receive(4, 9, false);
	std::unique_ptr<CPluginSettingsDialog> dialog = copies.MakeDialog(false);
	Open(*dialog);
	Show(*dialog, true);
	const std::vector<CRow>& rows = Pane(*dialog, true).GetRows();
	ASSERT_EQ(rows.size(), 3u);

	// The message held when Learn turns on is taken at once.
	UserClick(*rows[0].m_LearnToggle);
	EXPECT_EQ(Channels(copies), "4/9 2/2 2/2 ");
	UserClick(*rows[2].m_LearnToggle);
	EXPECT_FALSE(IsChecked(*rows[0].m_LearnToggle));
	EXPECT_TRUE(IsChecked(*rows[2].m_LearnToggle));
	// A row that stops learning disables its channel link.
	EXPECT_FALSE(rows[0].m_ChannelLearnLink->IsEnabled());
	EXPECT_EQ(Channels(copies), "4/9 2/2 4/9 ");

	Receive(5, 20, false);
	EXPECT_EQ(Channels(copies), "4/9 2/2 4/9 ") << "nothing before the tick";
	timers.Advance(50);
	EXPECT_EQ(Channels(copies), "4/9 2/2 5/20 ");
	EXPECT_EQ(FieldText(*rows[2].m_ChannelBox), "5");
	EXPECT_EQ(FieldText(*rows[2].m_CCBox), "20");

	UserClick(*rows[2].m_LearnToggle);
	EXPECT_FALSE(rows[2].m_ChannelLearnLink->IsEnabled());
	EXPECT_FALSE(rows[2].m_CCLearnLink->IsEnabled());
	// Learn is off in every row now, so this tick changes no setting.
	Receive(6, 30);
	EXPECT_EQ(Channels(copies), "4/9 2/2 5/20 ");
}

// Use-global greys every control, but a row already learning keeps taking messages; only its own
// toggle stops it.
TEST_F(MIDILearn, UseGlobalGreysEveryControlWhileTheLearningRowGoesOn)
{
	SWorkingCopies copies(0, 2);
	copies.message = &proxy;
	std::unique_ptr<CPluginSettingsDialog> dialog = copies.MakeDialog(true);
	Open(*dialog);
	Show(*dialog, true);
	Plugin::CMIDICCSettingsPane& pane = Pane(*dialog, true);
	const std::vector<CRow>& rows = pane.GetRows();
	ASSERT_EQ(rows.size(), 2u);
	const auto enabledStates = [&pane, &rows]
	{
		std::vector<bool> states;
		for (const auto& control : pane.GetControls())
		{
			if (control.get() != pane.GetAllRow().m_UseGlobalBox)
				states.push_back(control->IsEnabled());
		}
		for (const CRow& row : rows)
		{
			states.push_back(row.m_MinControl->IsEnabled());
			states.push_back(row.m_MaxControl->IsEnabled());
		}
		return states;
	};
	const size_t count = enabledStates().size();
	// With two rows the list holds 17 entries: the pane's controls except the switch, plus Min and
	// Max of each row.
	ASSERT_EQ(count, 3u + 2u * 7u);
	EXPECT_EQ(enabledStates(), std::vector<bool>(count, true));

	UserClick(*rows[1].m_LearnToggle);
	UserClick(*pane.GetAllRow().m_UseGlobalBox);
	EXPECT_TRUE(copies.outputUseGlobal.GetValue());
	EXPECT_EQ(enabledStates(), std::vector<bool>(count, false));
	Receive(7, 40);
	EXPECT_EQ(copies.outputCC[1].GetChannel(), 7);
	EXPECT_EQ(copies.outputCC[1].GetCC(), 40);

	UserClick(*pane.GetAllRow().m_UseGlobalBox);
	EXPECT_EQ(enabledStates(), std::vector<bool>(count, true));
	Receive(8, 50);
	EXPECT_EQ(copies.outputCC[1].GetChannel(), 8);
	UserClick(*rows[1].m_LearnToggle);
	Receive(9, 60);
	EXPECT_EQ(copies.outputCC[1].GetChannel(), 8);
	EXPECT_EQ(copies.outputCC[1].GetCC(), 50);
}

// Each pane is greyed only when its own use-global value is on, and its switch stays enabled
// either way.
TEST_F(MIDIPane, UseGlobalOnAtOpeningGreysTheWholeTableFromTheFirstFrame)
{
	for (bool output : {false, true})
	{
		SCOPED_TRACE(output ? "output" : "input");
		SWorkingCopies copies(2, 2);
		copies.inputUseGlobal.SetValue(!output);
		copies.outputUseGlobal.SetValue(output);
		std::unique_ptr<CPluginSettingsDialog> dialog = copies.MakeDialog(true);
		Open(*dialog);
		for (bool pane : {false, true})
		{
			const Plugin::CMIDICCSettingsPane& shown = Pane(*dialog, pane);
			// The value set to true is the one of the pane under test, so only that pane is
			// greyed.
			const bool greyed = pane == output;
			for (const auto& control : shown.GetControls())
			{
				const bool isSwitch = control.get() == shown.GetAllRow().m_UseGlobalBox;
				EXPECT_EQ(control->IsEnabled(), isSwitch || !greyed);
			}
			for (const CRow& row : shown.GetRows())
				EXPECT_EQ(row.m_MinControl->IsEnabled(), !greyed);
		}
	}
}

// Each entry in an all-rows control writes every row, even when it repeats the value the control
// already holds. A row's own later change stays until the next all-rows entry.
TEST_F(MIDIPane, AllParametersSetsEveryRowAgainOnEveryEntry)
{
	SWorkingCopies copies(0, 3);
	std::unique_ptr<CPluginSettingsDialog> dialog = copies.MakeDialog(false);
	Open(*dialog);
	Show(*dialog, true);
	Plugin::CMIDICCSettingsPane& pane = Pane(*dialog, true);
	const Plugin::CMIDICCSettingsPane::SAllRow& all = pane.GetAllRow();
	const std::vector<CRow>& rows = pane.GetRows();
	ASSERT_EQ(rows.size(), 3u);
	const auto column = [&copies](const std::function<int(const Plugin::CMIDICCSetting&)>& read)
	{
		std::vector<int> values;
		for (int i = 0; i < copies.outputCC.GetCount(); ++i)
			values.push_back(read(copies.outputCC[i]));
		return values;
	};
	const auto channel = [](const Plugin::CMIDICCSetting& s) { return s.GetChannel(); };
	const auto response = [](const Plugin::CMIDICCSetting& s) { return static_cast<int>(s.GetResponse()); };
	const auto enabled = [](const Plugin::CMIDICCSetting& s) { return s.IsEnabled() ? 1 : 0; };

	Type(*all.m_ChannelBox, "3");
	EXPECT_EQ(column(channel), (std::vector<int>{3, 3, 3}));
	Type(*rows[1].m_ChannelBox, "9");
	EXPECT_EQ(column(channel), (std::vector<int>{3, 9, 3}));
	// The same "3" again still overwrites row 1's 9, and row 1's field follows.
	Type(*all.m_ChannelBox, "3");
	EXPECT_EQ(column(channel), (std::vector<int>{3, 3, 3}));
	EXPECT_EQ(FieldText(*rows[1].m_ChannelBox), "3");

	Choose(*all.m_ResponseList, 2);
	EXPECT_EQ(column(response), (std::vector<int>{2, 2, 2}));
	Choose(*rows[0].m_ResponseList, 6);
	EXPECT_EQ(column(response), (std::vector<int>{6, 2, 2}));
	Choose(*all.m_ResponseList, 2);
	EXPECT_EQ(column(response), (std::vector<int>{2, 2, 2}));

	// With one setting already on, the two clicks show that the all-rows box sets every row rather
	// than toggling each one.
	copies.outputCC[1].Enable(true);
	UserClick(*all.m_EnableBox);
	EXPECT_EQ(column(enabled), (std::vector<int>{1, 1, 1}));
	UserClick(*all.m_EnableBox);
	EXPECT_EQ(column(enabled), (std::vector<int>{0, 0, 0}));
}

// Every value the dialog is given, read without it.
std::string DescribeCopies(SWorkingCopies& copies)
{
	std::string text =
	    std::string(copies.skinPath.GetValue()) + " rate " + std::to_string(copies.rate.GetValue()) +
	    " flags " + std::to_string(copies.useGlobalSkin.GetValue()) +
	    std::to_string(copies.inputUseGlobal.GetValue()) + std::to_string(copies.outputUseGlobal.GetValue()) +
	    std::to_string(copies.automationUseGlobal.GetValue()) + " automation";
	for (int i = 0; i < copies.automation.GetCount(); ++i)
		text += copies.automation[i].IsEnabled() ? " on" : " off";
	for (auto* cc : {&copies.inputCC, &copies.outputCC})
	{
		for (int i = 0; i < cc->GetCount(); ++i)
		{
			const Plugin::CMIDICCSetting& s = (*cc)[i];
			text += " cc " + std::to_string(s.GetChannel()) + "/" + std::to_string(s.GetCC()) + "/" +
			        std::to_string(s.IsEnabled()) + "/" + std::to_string(static_cast<int>(s.GetResponse())) +
			        "/" + std::to_string(s.GetMin()) + "/" + std::to_string(s.GetMax());
		}
	}
	return text;
}

// Four forms: global and preset, each with the flags off and on. Opening, showing the last tab,
// closing with Escape and destroying must leave every value as it was.
TEST_F(SettingsDialog, OpeningAndClosingChangesNoSetting)
{
	for (int form = 0; form < 4; ++form)
	{
		const bool preset = form >= 2;
		const bool flags = form % 2 == 1;
		SCOPED_TRACE(testing::Message() << (preset ? "preset" : "global") << ", flags " << flags);
		SWorkingCopies copies(3, 3);
		copies.useGlobalSkin.SetValue(flags);
		copies.automationUseGlobal.SetValue(flags);
		copies.inputUseGlobal.SetValue(flags);
		// 700 is a rate the box passes unchanged, so opening does not change it.
		copies.rate.SetValue(700.0);
		copies.automation[1].Enable(false);
		copies.inputCC[0].SetChannel(9);
		copies.outputCC[2].SetCC(3);
		const std::string before = DescribeCopies(copies);
		std::unique_ptr<CPluginSettingsDialog> dialog = copies.MakeDialog(preset);
		Open(*dialog);
		// Selecting tab 3 builds and shows the automation page before the comparison.
		dialog->GetTabWidget().SelectTab(3);
		EXPECT_EQ(DescribeCopies(copies), before);
		Testing::Modal::OnNext([](id) { Testing::InjectKey("\x1b", "\x1b", 0, true); });
		EXPECT_FALSE(dialog->DoModal());
		dialog.reset();
		EXPECT_EQ(DescribeCopies(copies), before);
	}
}

// Links, controls and labels go before the wrappers and parameters they are bound to.
TEST_F(SettingsDialog, PanesTearDownWhateverStateTheyAreIn)
{
	const struct
	{
		const char* name;
		std::function<void(CPluginSettingsDialog&)> before;
	} cases[] = {
	    {"built and open", [](CPluginSettingsDialog&) {}},
	    {"created again",
	     [](CPluginSettingsDialog& d)
	     {
		     d.Destroy();
		     Open(d);
	     }},
	    {"closed", [](CPluginSettingsDialog& d) { d.Destroy(); }},
	    {"a row learning",
	     [](CPluginSettingsDialog& d)
	     {
		     ASSERT_FALSE(d.GetMIDIInputPane().GetRows().empty());
		     // With three inputs, tab 1 is MIDI Input, and its rows take clicks only while it is
		     // shown.
		     d.GetTabWidget().SelectTab(1);
		     UserClick(*d.GetMIDIInputPane().GetRows()[0].m_LearnToggle);
		     ASSERT_TRUE(d.GetMIDIInputPane().GetRows()[0].m_ChannelLearnLink->IsEnabled());
	     }},
	    {"a gesture open on All Parameters ",
	     [](CPluginSettingsDialog& d)
	     {
		     Pellix::DataModel::ICaptureParam* all = d.GetAutomationPane().GetAllAutomationParam();
		     ASSERT_NE(all, nullptr);
		     // The capture is started and never stopped, so the gesture is still open when the
		     // dialog goes.
		     all->StartCapture();
		     all->SetValue(1.0f);
	     }},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		SWorkingCopies copies(3, 2);
		std::unique_ptr<CPluginSettingsDialog> dialog = copies.MakeDialog(true);
		Open(*dialog);
		c.before(*dialog);
		// The copies outlive the dialog, so its teardown can still reach every setting it was
		// bound to.
		dialog.reset();
		// The settings stay whole and writable after the dialog.
		copies.automation[0].Enable(false);
		copies.useGlobalSkin.SetValue(true);
		copies.skinPath.SetValue("after");
	}
}

} // namespace
