#include "Pellix/Audio/Plugin/Editor/CPluginSettingsDialog.h"

#include "Pellix/Audio/Plugin/CAutomationSetting.h"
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
#include "Support/NativeWidgetTest.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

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
using Plugin::CPluginSettingsDialog;
using PellixTest::Sel;
using Strings = std::vector<std::string>;

template <class I, class C> class TTestVector : public virtual Pellix::Containers::IVector<I>
{
public:
	explicit TTestVector(int count)
	{
		for (int i = 0; i < count; ++i)
			m_Items.emplace_back(new C());
	}
	int GetCount() const override { return static_cast<int>(m_Items.size()); }
	const I& GetAt(int index) const override { return *m_Items[static_cast<size_t>(index)]; }
	I& GetAt(int index) override { return *m_Items[static_cast<size_t>(index)]; }
	C& operator[](int index) { return *m_Items[static_cast<size_t>(index)]; }

private:
	std::vector<std::unique_ptr<C>> m_Items;
};

// Named parameters, as the plug-in's inputs and outputs.
struct SParams
{
	SParams(const char* prefix, int count)
	{
		for (int i = 0; i < count; ++i)
		{
			params.emplace_back(new CCaptureParam());
			params.back()->GetParamInfo().SetName((prefix + std::to_string(i)).c_str());
			list.push_back(params.back().get());
		}
	}
	std::vector<std::unique_ptr<CCaptureParam>> params;
	CPluginSettingsDialog::ParamList list;
};

// What the settings commands hand the dialog: working copies and values.
struct SWorkingCopies
{
	SWorkingCopies(int inputs, int outputs, int automationRows = -1)
	    : inputParams("In ", inputs), inputCC(inputs), outputParams("Out ", outputs), outputCC(outputs),
	      automation(automationRows < 0 ? outputs : automationRows)
	{
		skinPath.SetValue("/nowhere/skin.xml");
	}

	// The preset form passes the use-global values, the global form the refresh rate.
	std::unique_ptr<CPluginSettingsDialog> MakeDialog(bool preset)
	{
		return std::unique_ptr<CPluginSettingsDialog>(new CPluginSettingsDialog(
		    &lastMessage, &skinPath, inputParams.list, &inputCC, outputParams.list, &outputCC, &automation,
		    preset ? nullptr : &rate, preset ? &useGlobalSkin : nullptr, preset ? &inputUseGlobal : nullptr,
		    preset ? &outputUseGlobal : nullptr, preset ? &automationUseGlobal : nullptr));
	}

	Plugin::CMIDICCMessage lastMessage;
	Pellix::DataModel::CCaptureText skinPath;
	SParams inputParams;
	TTestVector<Plugin::IMIDICCSetting, Plugin::CMIDICCSetting> inputCC;
	SParams outputParams;
	TTestVector<Plugin::IMIDICCSetting, Plugin::CMIDICCSetting> outputCC;
	TTestVector<Plugin::IAutomationSetting, Plugin::CAutomationSetting> automation;
	Pellix::Core::TValue<double> rate{20.0};
	Pellix::Core::TValue<bool> useGlobalSkin{false};
	Pellix::Core::TValue<bool> inputUseGlobal{false};
	Pellix::Core::TValue<bool> outputUseGlobal{false};
	Pellix::Core::TValue<bool> automationUseGlobal{false};
};

class SettingsDialog : public PellixTest::CAppKitTest
{
protected:
	SettingsDialog()
	{
		PellixTest::InstallTestFonts();
		Pellix::GUI::EnsureApplicationLoaded();
	}

	static id View(const Pellix::GUI::IWidget& widget) { return static_cast<id>(widget.GetNativeHandle()); }
	static id Window(const CPluginSettingsDialog& dialog) { return static_cast<id>(dialog.GetNativeHandle()); }
	static std::string Text(id string)
	{
		return string != nullptr ? msg<const char*>(string, Sel("UTF8String")) : "(nil)";
	}

	static Strings TabLabels(CPluginSettingsDialog& dialog)
	{
		id tabView = View(dialog.GetTabWidget());
		Strings labels;
		const NSInteger count = msg<NSInteger>(tabView, Sel("numberOfTabViewItems"));
		for (NSInteger i = 0; i < count; ++i)
			labels.push_back(
			    Text(msg<id>(msg<id>(tabView, Sel("tabViewItemAtIndex:"), i), Sel("label"))));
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
		const NSPoint at = PellixTest::InWindow(widget, C2DPoint(size.x / 2, size.y / 2));
		id window = static_cast<id>(widget.GetNativeWindow());
		Testing::InjectMouse(window, NSLeftMouseDown, at);
		Testing::InjectMouse(window, NSLeftMouseUp, at);
	}

	static bool IsChecked(const Pellix::GUI::IWidget& box) { return msg<NSInteger>(View(box), Sel("state")) != 0; }

	// As the editor opens it: created hidden, then shown.
	static void Open(CPluginSettingsDialog& dialog)
	{
		dialog.SetVisible(false);
		ASSERT_TRUE(dialog.CreateInNativeWindow(nullptr));
		dialog.SetTitle("Settings");
		dialog.SetVisible(true);
	}
};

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
	    {3, 2, {"General", "MIDI Input", "MIDI Output", "Automation Output"}, {{3, "Automation Output"}, {1, "MIDI Input"}}},
	    {3, 0, {"General", "MIDI Input"}, {{2, "General"}, {3, "General"}, {1, "MIDI Input"}}},
	    {0, 2, {"General", "MIDI Output", "Automation Output"}, {{1, "MIDI Output"}, {-1, "General"}, {3, "General"}}},
	};
	for (const auto& c : cases)
	{
		for (const auto& stored : c.stored)
		{
			SCOPED_TRACE(testing::Message() << c.inputs << " inputs, " << c.outputs << " outputs, tab "
			                                << stored.first);
			SWorkingCopies copies(c.inputs, c.outputs);
			std::unique_ptr<CPluginSettingsDialog> dialog = copies.MakeDialog(true);
			Open(*dialog);
			EXPECT_EQ(TabLabels(*dialog), c.tabs);
			CMemDataObject record;
			record.WriteInt("v", 0);
			record.WriteInt("tab", stored.first);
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
	     [](CPluginSettingsDialog&, id window) { msg<void>(window, Sel("performClose:"), static_cast<id>(nullptr)); },
	     false},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		SWorkingCopies copies(3, 2);
		std::unique_ptr<CPluginSettingsDialog> dialog = copies.MakeDialog(true);
		Open(*dialog);
		CPluginSettingsDialog& d = *dialog;
		Testing::Modal::OnNext([&](id window) { c.close(d, window); });
		EXPECT_EQ(dialog->DoModal(), c.result);
		EXPECT_FALSE(dialog->IsCreated());
		EXPECT_FALSE(Testing::Modal::Log().back().m_ByDefault) << "the session was ended by the dialog";
	}
}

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
	dialog->GetDestroyEvent().AddListener(&onDestroy);
	CPluginSettingsDialog& d = *dialog;
	// A second Ok command would run OnOk again on a closed window.
	Testing::Modal::OnNext([&d](id) { UserClick(d.GetOkButton()); });
	EXPECT_TRUE(dialog->DoModal());
	EXPECT_EQ(destroyed, 1);
	dialog->GetDestroyEvent().RemoveListener(&onDestroy);
	// And a third time, destroyed with the window open.
	Open(*dialog);
	dialog.reset();
}

// Here the working cursor is the arrow: another one is shown before.
TEST_F(SettingsDialog, TheWorkingCursorShowsDuringTheBuildAndTheFormerOneAfter)
{
	CFTypeHandle working = Pellix::GUI::CreateSystemCursor(Pellix::GUI::CCursor::kWorking);
	const std::string workingName = Testing::Cursors::Name(static_cast<id>(working));
	Pellix::GUI::ReleaseCursor(working);
	CFTypeHandle beam = Pellix::GUI::CreateSystemCursor(Pellix::GUI::CCursor::kIBeam);
	Pellix::GUI::SetCurrentCursor(beam);
	Pellix::GUI::ReleaseCursor(beam);
	const std::string before = Testing::Cursors::Name(static_cast<id>(Pellix::GUI::GetCurrentCursor()));
	ASSERT_NE(workingName, before);
	const size_t start = Testing::Cursors::Log().size();
	const auto setSince = [start] {
		const Strings log = Testing::Cursors::Log();
		return Strings(log.begin() + static_cast<std::ptrdiff_t>(start), log.end());
	};

	SWorkingCopies copies(3, 2);
	std::unique_ptr<CPluginSettingsDialog> dialog = copies.MakeDialog(true);
	Open(*dialog);
	EXPECT_EQ(setSince(), (Strings{workingName, before}));

	// Without a window there is no content widget: nothing is built.
	std::unique_ptr<CPluginSettingsDialog> unbuilt = copies.MakeDialog(true);
	PellixTest::CTestCreateEvent event;
	EXPECT_FALSE(unbuilt->OnCreate(event));
	EXPECT_EQ(setSince(), (Strings{workingName, before, workingName, before}));
	EXPECT_FALSE(unbuilt->GetGeneralPane().IsCreated());
}

TEST_F(SettingsDialog, TheTabsPanesAndButtonsTakeTheirPlaces)
{
	SWorkingCopies copies(3, 2);
	std::unique_ptr<CPluginSettingsDialog> dialog = copies.MakeDialog(true);
	Open(*dialog);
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

	// The column: margins 4, spacing 4; the buttons' row right-aligned, margins 2, spacing 5.
	const C2DPoint content = dialog->GetContentWidget()->GetSize();
	const C2DPoint tabs = dialog->GetTabWidget().GetPosition();
	EXPECT_EQ(tabs, C2DPoint(4, 4));
	EXPECT_EQ(content.x, 680 + 2 * 4);
	const Pellix::GUI::Widgets::CButton& ok = dialog->GetOkButton();
	const Pellix::GUI::Widgets::CButton& cancel = dialog->GetCancelButton();
	EXPECT_EQ(ok.GetPosition().x + ok.GetSize().x + 5, cancel.GetPosition().x);
	EXPECT_EQ(ok.GetPosition().y, cancel.GetPosition().y);
	EXPECT_EQ(cancel.GetPosition().x + cancel.GetSize().x, content.x - 4 - 2);
	EXPECT_EQ(ok.GetPosition().y, 4 + 540 + 4 + 2);
	EXPECT_EQ(content.y, ok.GetPosition().y + ok.GetSize().y + 2 + 4);
	EXPECT_EQ(Text(msg<id>(View(ok), Sel("title"))), "Ok");
	EXPECT_EQ(Text(msg<id>(View(cancel), Sel("title"))), "Cancel");
}

} // namespace
