/*
 * Checks the table that hands a plugin GUI its seventeen connection pointers, using fake addresses
 * that are only compared and never dereferenced. Entries reads the table through its getter
 * operations, and Fill writes its fields, so comparing the two proves that each getter returns its
 * own field. SUser stands for anything that receives the table: it logs whether it got a table or
 * null and keeps its own copy. The second test uses those logs to fix the order in which
 * ConnectGUI and DisconnectGUI reach the model and the editor.
 */
#include "Pellix/Audio/Plugin/CGUIConnections.h"

#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Pellix::Audio::Plugin;

namespace
{
// Distinct addresses standing for the seventeen objects; the table never looks behind its pointers.
char g_Objects[17];

template <class T> T* Object(int i)
{
	// Index i must stay below 17, the size of g_Objects; the cast only forms an address, and the
	// tests compare it without reading through it.
	return reinterpret_cast<T*>(&g_Objects[i]);
}

// The seventeen entries in the order of the operations.
std::vector<const void*> Entries(const IPluginGUIConnections& table)
{
	// The order here matches the index order used in Fill, so entries[i] can be compared with
	// &g_Objects[i].
	return {table.GetPluginInfo(),
	        table.GetProcessInfo(),
	        table.GetInputParams(),
	        table.GetOutputParams(),
	        table.GetOutputCurves(),
	        table.GetOutputStrings(),
	        table.GetOutputSurfaces(),
	        table.GetPluginModel(),
	        table.GetPluginState(),
	        table.GetHistoryManager(),
	        table.GetMIDIController(),
	        table.GetDefaultSettings(),
	        table.GetMIDIInputUseDefault(),
	        table.GetMIDIOutputUseDefault(),
	        table.GetAutomationOutputUseDefault(),
	        table.GetPresets(),
	        table.GetDataPaths()};
}

// Entry i of the operations gets object i, whatever the order of the fields.
void Fill(CGUIConnections& table)
{
	// Each field gets a different index, so a getter that returned a neighbouring field would fail
	// the comparison in the first test.
	table.m_PluginInfo = Object<const Pellix::DataModel::Objects::IConstProductInfo>(0);
	table.m_ProcessInfo = Object<const Pellix::Audio::DSP::IProcessInfo>(1);
	table.m_InputParams = Object<Pellix::Containers::IVector<Pellix::DataModel::ICaptureParam>>(2);
	table.m_OutputParams = Object<Pellix::Containers::IVector<Pellix::DataModel::IConstCaptureParam>>(3);
	table.m_OutputCurves = Object<IOutputCurveFactories>(4);
	table.m_OutputStrings = Object<IOutputStringFactories>(5);
	table.m_OutputSurfaces = Object<IOutputSurfaceFactories>(6);
	table.m_PluginModel = Object<IAudioPluginModel>(7);
	table.m_PluginState = Object<Pellix::Serialization::ISerializable>(8);
	table.m_HistoryManager = Object<Pellix::Serialization::IHistoryManager>(9);
	table.m_MIDIController = Object<IMIDIController>(10);
	table.m_DefaultSettings = Object<IAudioPluginDefaultSettings>(11);
	table.m_MIDIInputUseDefault = Object<Pellix::Core::TIValue<bool>>(12);
	table.m_MIDIOutputUseDefault = Object<Pellix::Core::TIValue<bool>>(13);
	table.m_AutomationOutputUseDefault = Object<Pellix::Core::TIValue<bool>>(14);
	table.m_Presets = Object<Pellix::Containers::IVector<IPreset>>(15);
	table.m_DataPaths = Object<const IAudioPluginDataPath>(16);
}

struct SUser
{
	SUser(PellixTest::CEventRecorder& recorder, const char* name) : recorder(recorder), name(name) {}
	// A null table is logged as "null" and still passed on to CopyFrom; the test then expects
	// every entry of that copy to read back as null.
	void SetConnections(const IPluginGUIConnections* table)
	{
		// The std::string name makes the + a string concatenation rather than pointer arithmetic
		// on the literal.
		recorder.Record(name + (table ? " set" : " null"));
		connections.CopyFrom(table);
	}
	PellixTest::CEventRecorder& recorder;
	std::string name;
	// A user's copy is separate from the source table, so after a disconnect it can be checked on
	// its own.
	CGUIConnections connections;
};
} // namespace

TEST(GUIConnections, EveryEntryIsNullBeforeTheConnectionAndEachOperationReadsItsOwnField)
{
	// A default-constructed table must report null for all seventeen entries.
	CGUIConnections table;
	for (const void* entry : Entries(table))
		EXPECT_EQ(entry, nullptr);

	Fill(table);
	const std::vector<const void*> entries = Entries(table);
	for (int i = 0; i < 17; ++i)
		EXPECT_EQ(entries[i], &g_Objects[i]) << i;
}

TEST(GUIConnections, UsersCopyTheTableAndTheEditorLetsGoBeforeTheModel)
{
	CGUIConnections table;
	Fill(table);
	PellixTest::CEventRecorder recorder;
	SUser model(recorder, "model");
	SUser editor(recorder, "editor");

	// Connecting passes both users the same table, so both copies must equal it entry by entry.
	ConnectGUI(table, model, &editor);
	EXPECT_EQ(Entries(model.connections), Entries(table));
	EXPECT_EQ(Entries(editor.connections), Entries(table));
	DisconnectGUI(model, &editor);
	// The log shows that ConnectGUI reaches the model before the editor, and that DisconnectGUI
	// reverses this so the editor lets go first.
	EXPECT_EQ(recorder.TakeLog(), "model set, editor set, editor null, model null");
	for (const void* entry : Entries(editor.connections))
		EXPECT_EQ(entry, nullptr);

	// The null editor is cast to SUser*, the same type as &editor above; the log then shows that
	// only the model is reached.
	ConnectGUI(table, model, static_cast<SUser*>(nullptr));
	DisconnectGUI(model, static_cast<SUser*>(nullptr));
	EXPECT_EQ(recorder.TakeLog(), "model set, model null");
}
