// The settings dialog's Learn hears the last MIDI CC message, which the thread delivering MIDI sets
// while the GUI thread opens and closes the dialog: nothing is subscribed to the message's own event,
// so nothing races with the delivery, and every change seen at a tick is notified once.

#include "Graphics/TestFonts.h"
#include "Pellix/Audio/Plugin/CConstMIDICCMessageTimerProxy.h"
#include "Pellix/Audio/Plugin/CMIDICCMessage.h"
#include "Pellix/Audio/Plugin/CMIDIController.h"
#include "Pellix/Audio/Plugin/Editor/CAudioPluginSkinGUI.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Platform/Pellix/GUI/RecordedAlerts.h"
#include "Support/AppKitTest.h"
#include "Support/FunctionCommand.h"
#include "Support/ManualTimerProvider.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace Pellix;
using Audio::Plugin::CConstMIDICCMessageTimerProxy;
using Audio::Plugin::CMIDICCMessage;
namespace Modal = StandIn::AppKit::Testing::Modal;
namespace Testing = StandIn::AppKit::Testing;

const bool kTestFontsInstalled = PellixTest::InstallTestFonts();

template <class I> class TParams : public virtual Containers::IVector<I>
{
public:
	explicit TParams(int count)
	{
		for (int i = 0; i < count; ++i)
			m_Items.emplace_back(new DataModel::Objects::CCaptureParam());
	}
	int GetCount() const override { return static_cast<int>(m_Items.size()); }
	const I& GetAt(int index) const override { return *m_Items[static_cast<size_t>(index)]; }
	I& GetAt(int index) override { return *m_Items[static_cast<size_t>(index)]; }

private:
	std::vector<std::unique_ptr<DataModel::Objects::CCaptureParam>> m_Items;
};

TEST(MIDICCMessageTimerProxyThread, EveryChangeSeenAtATickIsNotifiedOnceWhileTheMIDIThreadSetsMessages)
{
	CMIDICCMessage message;
	PellixTest::CManualTimerProvider timers;
	CConstMIDICCMessageTimerProxy proxy(message, timers);
	// What the GUI thread saw at each notification; the MIDI thread never touches it.
	std::vector<int> seen;
	PellixTest::CFunctionCommand listener([&] { seen.push_back(proxy.GetValue()); });
	proxy.GetChangedEvent().AddListener(listener);

	std::atomic<bool> done(false);
	std::thread midi(
	    [&]
	    {
		    for (int i = 1; i <= 5000; ++i)
		    {
			    message.SetChannel(1 + i % 16);
			    message.SetCC(i % 128);
			    message.SetValue(i % 100);
		    }
		    done.store(true);
	    });
	int ticks = 0;
	while (!done.load())
	{
		timers.Advance(50);
		++ticks;
	}
	midi.join();
	timers.Advance(50);
	const size_t atTheEnd = seen.size();
	timers.Advance(50);

	// At most one notification per tick, none once nothing changes, and the last one saw the last values.
	EXPECT_LE(atTheEnd, static_cast<size_t>(ticks + 1));
	EXPECT_EQ(seen.size(), atTheEnd);
	ASSERT_FALSE(seen.empty());
	EXPECT_EQ(seen.back(), 5000 % 100);
	proxy.GetChangedEvent().RemoveListener(&listener);
}

class SettingsLearnThread : public PellixTest::CAppKitTest
{
protected:
	SettingsLearnThread()
	    : m_Controller(3, 1), m_Inputs(3), m_Outputs(1), m_Editor("/nonexistent-data-folder")
	{
		EXPECT_TRUE(kTestFontsInstalled);
		m_Table.m_InputParams = &m_Inputs;
		m_Table.m_OutputParams = &m_Outputs;
		m_Table.m_MIDIController = &m_Controller;
		m_Table.m_MIDIInputUseDefault = &m_InputFlag;
		m_Table.m_MIDIOutputUseDefault = &m_OutputFlag;
		m_Table.m_AutomationOutputUseDefault = &m_AutomationFlag;
		m_Editor.SetConnections(&m_Table);
	}
	~SettingsLearnThread() override { GUI::ClearRecordedAlerts(); }

	Audio::Plugin::CMIDIController m_Controller;
	TParams<DataModel::ICaptureParam> m_Inputs;
	TParams<DataModel::IConstCaptureParam> m_Outputs;
	Core::TValue<bool> m_InputFlag{false};
	Core::TValue<bool> m_OutputFlag{false};
	Core::TValue<bool> m_AutomationFlag{false};
	Audio::Plugin::CGUIConnections m_Table;
	Audio::Plugin::CAudioPluginSkinGUI m_Editor;
};

TEST_F(SettingsLearnThread, TheDialogOpensAndClosesAHundredTimesWhileMessagesArrive)
{
	Audio::Plugin::IMIDICCMessage& last = m_Controller.GetLastCCMessage();
	std::atomic<bool> stop(false);
	std::thread midi(
	    [&]
	    {
		    for (int i = 0; !stop.load(); ++i)
		    {
			    last.SetChannel(1 + i % 16);
			    last.SetCC(i % 128);
			    last.SetValue(i % 128);
		    }
	    });
	// The stand-in keeps the newest sessions: each run's is read as it ends.
	uint64_t read = 0;
	uint64_t missed = 0;
	Modal::LogSince(read, missed);
	size_t sessions = 0;
	for (int run = 0; run < 100; ++run)
	{
		// Two ticks inside the session, then "Cancel" (Escape).
		Modal::OnNext(
		    [](id)
		    {
			    Testing::Clock::Advance(0.05);
			    Testing::Clock::Advance(0.05);
			    Testing::InjectKey("\x1b", "\x1b", 0, true);
		    });
		m_Editor.ShowPresetSettings();
		sessions += Modal::LogSince(read, missed).size();
		EXPECT_EQ(missed, 0u);
	}
	stop.store(true);
	midi.join();
	EXPECT_EQ(sessions, 100u);
	// Nothing of a cancelled run reaches the preset.
	EXPECT_FALSE(m_Controller.GetInputCCSettings().GetAt(0).IsEnabled());
}

} // namespace
