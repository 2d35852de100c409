// The product's instance with its editor on one thread: what the editor's skin keeps of its own in a
// state, against what the plug-in core keeps of the preset's MIDI settings.

#include "TestHost.h"

#include "Pellix/Audio/Plugin/CAudioPluginDefaultSettings.h"
#include "Pellix/Audio/Plugin/Editor/CAudioPluginSkinGUI.h"
#include "Pellix/Audio/Plugin/IPluginGUI.h"
#include "Pellix/Serialization/CMemDataObject.h"
#include "Pellix/SkinEngine/CSkinModel.h"
#include "Support/AppKitTest.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace PellixTest;
using Pellix::Audio::Plugin::CMIDICCSettings;
namespace Testing = StandIn::AppKit::Testing;

// Every field of every mapping, one line per mapping.
std::string Describe(const CMIDICCSettings& list)
{
	std::string text;
	for (int i = 0; i < list.GetCount(); ++i)
	{
		const Pellix::Audio::Plugin::IMIDICCSetting& mapping = list.GetAt(i);
		text += std::to_string(mapping.GetChannel()) + "/" + std::to_string(mapping.GetCC()) + "/" +
		        std::to_string(mapping.IsEnabled()) + "/" + std::to_string(mapping.GetMin()) + "/" +
		        std::to_string(mapping.GetMax()) + "/" + std::to_string(mapping.GetResponse()) + "\n";
	}
	return text;
}

void ApplyToEvery(CMIDICCSettings& list, int channel, int cc)
{
	for (int i = 0; i < list.GetCount(); ++i)
	{
		list.GetAt(i).SetChannel(channel);
		list.GetAt(i).SetCC(cc);
	}
}

class AUPlugEditorState : public CAppKitTest
{
protected:
	CTempFolder m_Folder;
};

TEST_F(AUPlugEditorState, AStateThatFollowsTheGlobalMIDISettingsStillFollowsThemWhenTheSkinKeepsAMIDIField)
{
	CTestHost host;
	ASSERT_EQ(host.GetOpenStatus(), kStatusNoError);
	ASSERT_EQ(host.SetFormat(44100.0, 2), kStatusNoError);
	ASSERT_EQ(host.Initialize(), kStatusNoError);
	Pellix::Audio::Plugin::CAudioPluginSkinGUI* skinEditor = host.SkinEditor();
	ASSERT_NE(skinEditor, nullptr);
	// Driven as the view the host embeds drives it.
	Pellix::Audio::Plugin::IPluginGUI* editor = skinEditor;
	Pellix::Audio::Plugin::CAudioPluginInternals& core = host.Plug().GetInternals();
	Pellix::Audio::Plugin::CAudioPluginDefaultSettings* global =
	    core.GetStaticSettings()->GetDefaultSettings();
	ASSERT_NE(global, nullptr);
	CMIDICCSettings& inputs = core.GetMIDIController().GetInputCCSettings();
	CMIDICCSettings& outputs = core.GetMIDIController().GetOutputCCSettings();
	ASSERT_GT(inputs.GetCount(), 1);
	ASSERT_GT(outputs.GetCount(), 0);
	// The global settings are the process's: put back at the end.
	CMIDICCSettings globalInputs(inputs.GetCount());
	CMIDICCSettings globalOutputs(outputs.GetCount());
	global->GetInputCCSettings(globalInputs);
	global->GetOutputCCSettings(globalOutputs);

	// The skin keeps a field of an input and of an output mapping, and the editor's record holds kept
	// values for both that no list has.
	const std::string skin = m_Folder.WriteFile(
	    "kept.xml", "<SKIN name='kept' width='60' height='30'>"
	                "<PERSISTENT_PARAMS param_ids='midi.input1.channel;midi.output0.cc'/></SKIN>");
	Pellix::Serialization::CMemDataObject record;
	record.WriteBool("useDefault", false);
	record.WriteString("skinFile", skin.c_str());
	record.WriteInt("version", 2);
	Pellix::SkinEngine::CSkinModel::CState kept;
	kept.m_Params.emplace_back("midi.input1.channel", 9.0f);
	kept.m_Params.emplace_back("midi.output0.cc", 99.0f);
	record.WriteObject("state", kept);
	editor->DeSerialize(record);
	core.GetMIDIInputUseDefault().SetValue(true);
	core.GetMIDIOutputUseDefault().SetValue(true);
	CFDictionaryHandle state = host.SaveState();
	ASSERT_NE(state, nullptr);

	// Restored while the editor is closed; then the global settings change, and the core's lists with
	// them.
	ASSERT_EQ(host.RestoreState(state), kStatusNoError);
	CFRelease(state);
	{
		CMIDICCSettings changed(inputs.GetCount());
		global->GetInputCCSettings(changed);
		ApplyToEvery(changed, 3, 41);
		global->SetInputCCSettings(changed);
	}
	{
		CMIDICCSettings changed(outputs.GetCount());
		global->GetOutputCCSettings(changed);
		ApplyToEvery(changed, 5, 43);
		global->SetOutputCCSettings(changed);
	}

	id window = NewWindow(NSMakeRect(0, 0, 200, 100));
	ASSERT_TRUE(editor->Open(ContentView(window)));
	Testing::RunUntilIdle();
	EXPECT_TRUE(skinEditor->GetSkinWindow().IsLoaded());
	EXPECT_TRUE(core.GetMIDIInputUseDefault().GetValue());
	EXPECT_TRUE(core.GetMIDIOutputUseDefault().GetValue());
	CMIDICCSettings expected(inputs.GetCount());
	global->GetInputCCSettings(expected);
	EXPECT_EQ(Describe(inputs), Describe(expected));
	CMIDICCSettings expectedOutputs(outputs.GetCount());
	global->GetOutputCCSettings(expectedOutputs);
	EXPECT_EQ(Describe(outputs), Describe(expectedOutputs));
	editor->Close();
	Testing::RunUntilIdle();

	global->SetInputCCSettings(globalInputs);
	global->SetOutputCCSettings(globalOutputs);
}

} // namespace
