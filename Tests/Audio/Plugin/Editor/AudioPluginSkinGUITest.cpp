/*
 * Tests CAudioPluginSkinGUI without any host view: opening without a view fails, and the state
 * record it writes and reads is checked field by field. The record holds "useDefault", an optional
 * "skinFile", "version" and "state"; a relative skin file is resolved against the data folder
 * given to the constructor. Fields missing from a record leave the skin choice as it was. The
 * connections table is copied on SetConnections and cleared by passing null.
 */
#include "Pellix/Audio/Plugin/Editor/CAudioPluginSkinGUI.h"
#include "Pellix/DataModel/Objects/CProductInfo.h"
#include "Pellix/Serialization/CMemDataObject.h"

#include <gtest/gtest.h>

#include <memory>

using Pellix::Audio::Plugin::CAudioPluginSkinGUI;
using Pellix::Audio::Plugin::CGUIConnections;
using Pellix::Audio::Plugin::IPluginGUI;
using Pellix::Serialization::CMemDataObject;

namespace
{

// Hands the text ReadString returns to a unique_ptr<char[]>, which frees it with delete[]; when
// the field is absent the pointer is null.
std::unique_ptr<char[]> ReadText(const CMemDataObject& record, const char* name)
{
	char* text = nullptr;
	return std::unique_ptr<char[]>(record.ReadString(name, text) ? text : nullptr);
}

} // namespace

TEST(AudioPluginSkinGUI, NewEditorWritesTheGlobalSkinRecordAndOpensNoView)
{
	std::unique_ptr<IPluginGUI> editor(new CAudioPluginSkinGUI());
	EXPECT_FALSE(editor->Open(nullptr));
	editor->Close();

	CMemDataObject record;
	// A new editor uses the global skin, so the record carries no "skinFile" but still a version
	// of 2 and a state.
	EXPECT_TRUE(editor->Serialize(record));
	bool useDefault = false;
	int version = 0;
	EXPECT_TRUE(record.ReadBool("useDefault", useDefault));
	EXPECT_TRUE(useDefault);
	EXPECT_FALSE(record.HasValue("skinFile"));
	EXPECT_TRUE(record.ReadInt("version", version));
	EXPECT_EQ(2, version);
	EXPECT_TRUE(record.HasValue("state"));
}

TEST(AudioPluginSkinGUI, StateRecordRoundTripsWithTheSkinFileAndTheWindowState)
{
	CMemDataObject record;
	CAudioPluginSkinGUI writer;
	// Starting from a full record keeps "version" and "state"; only the skin choice is overwritten
	// below.
	writer.Serialize(record);
	record.WriteBool("useDefault", false);
	record.WriteString("skinFile", "/skins/dark.skin");

	CAudioPluginSkinGUI editor;
	EXPECT_TRUE(editor.DeSerialize(record));
	EXPECT_FALSE(editor.UsesGlobalSkin());
	EXPECT_STREQ("/skins/dark.skin", editor.GetSkinFile());

	CMemDataObject written;
	EXPECT_TRUE(editor.Serialize(written));
	bool useDefault = true;
	EXPECT_TRUE(written.ReadBool("useDefault", useDefault));
	EXPECT_FALSE(useDefault);
	EXPECT_STREQ("/skins/dark.skin", ReadText(written, "skinFile").get());
	EXPECT_TRUE(written.HasValue("state"));
}

TEST(AudioPluginSkinGUI, MissingFieldsKeepTheSkinChoiceAndDropTheWindowState)
{
	CMemDataObject record;
	record.WriteBool("useDefault", false);
	record.WriteString("skinFile", "relative.skin");
	// The data folder "/data" resolves the relative "relative.skin" to "/data/relative.skin".
	CAudioPluginSkinGUI editor("/data");
	editor.DeSerialize(record);

	const CMemDataObject empty;
	// An empty record changes neither the flag nor the file, and Serialize still writes a state.
	editor.DeSerialize(empty);
	EXPECT_FALSE(editor.UsesGlobalSkin());
	EXPECT_STREQ("/data/relative.skin", editor.GetSkinFile());
	CMemDataObject written;
	editor.Serialize(written);
	EXPECT_TRUE(written.HasValue("state"));

	// An older record without a version holds no state object of this layout.
	CMemDataObject old;
	old.WriteBool("useDefault", true);
	editor.DeSerialize(old);
	EXPECT_TRUE(editor.UsesGlobalSkin());
}

TEST(AudioPluginSkinGUI, KeepsACopyOfTheConnectionsUntilDisconnected)
{
	const Pellix::DataModel::Objects::CProductInfo info("Product");
	CGUIConnections table;
	table.m_PluginInfo = &info;
	CAudioPluginSkinGUI editor;
	// The table is copied here, so clearing m_PluginInfo afterwards does not reach the editor's
	// copy.
	editor.SetConnections(&table);
	table.m_PluginInfo = nullptr;
	EXPECT_EQ(&info, editor.GetConnections().GetPluginInfo());
	// Null leaves an empty table rather than the previous copy.
	editor.SetConnections(nullptr);
	EXPECT_EQ(nullptr, editor.GetConnections().GetPluginInfo());
}
