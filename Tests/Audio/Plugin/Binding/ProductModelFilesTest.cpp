/*
 * Checks that a plug-in instance, once it has its host parameters, loads the shared and plug-in
 * model files from the source tree through the installed default loader, and that both models
 * expose every id the editor reads. CShippedModelPaths points the instance at those files and at a
 * temporary folder for everything else. THostParams builds host parameters from the instance's
 * parameter infos. CRecordingLoader sits between the instance and the skin engine's loader and
 * notes each call under a mutex, so the test thread can take the record afterwards.
 * CScopedDefaultLoader installs it for one test and puts the skin engine's loader back at scope
 * exit.
 */
#include "Support/TempFolder.h"

#include "Pellix/Audio/Plugin/CAudioPluginDllFilePaths.h"
#include "Pellix/Audio/Plugin/CAudioPluginInternals.h"
#include "Pellix/Audio/Plugin/IPluginGUIConnections.h"
#include "Pellix/Audio/Plugin/ModelFiles/CSkinEnginePluginModelLoader.h"
#include "Pellix/Audio/Plugin/TAudioPluginConfig.h"
#include "Pellix/CoreUtilities/CMemMessageLog.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/DataModel/Objects/CProductInfo.h"
#include "Pellix/SkinEngine/ISkinModel.h"
#include "PluginsFilters/CRuvoziviBandora.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{

namespace Plugin = Pellix::Audio::Plugin;
using Pellix::Audio::Plugin::ModelFiles::CSkinEnginePluginModelLoader;
using Pellix::DataModel::ICaptureParam;
using Pellix::DataModel::IConstCaptureParam;
using Pellix::DataModel::Objects::CCaptureParam;
using Pellix::DataModel::Objects::IConstParamInfo;
using PellixTest::CTempFolder;

// The shipped model files, and every file the instance writes in a temporary folder.
class CShippedModelPaths : public Plugin::CAudioPluginFilePathsBase
{
public:
	// Only the two model files are read from the source root; the settings, presets, default skin,
	// manual and legal paths all go under the given folder, so the instance writes nothing into
	// the source tree.
	explicit CShippedModelPaths(const std::string& folder)
	{
		m_ModelFile = PELLIX_SOURCE_ROOT "/Resources/Model/model.model";
		m_SharedModelFile = PELLIX_SOURCE_ROOT "/Resources/Model/shared.model";
		m_GlobalSettingsFile = (folder + "/global.pref").c_str();
		m_FactoryPresetsFile = (folder + "/factory.presets").c_str();
		m_DefaultSkinFile = (folder + "/default.xml").c_str();
		m_ManualFile = (folder + "/manual.pdf").c_str();
		m_LegalFolder = (folder + "/Legal").c_str();
	}
};

// Host parameters over the instance's infos, at their defaults.
template <class I> class THostParams : public virtual Pellix::Containers::IVector<I>
{
public:
	// Builds one CCaptureParam per info, in the same order, so the param at index i mirrors info
	// i; each copies its info and starts at that info's default value.
	explicit THostParams(const Pellix::Containers::IConstVector<IConstParamInfo>& infos)
	{
		for (int i = 0; i < infos.GetCount(); ++i)
		{
			m_Params.emplace_back(new CCaptureParam());
			m_Params.back()->GetParamInfo().CopyFrom(infos.GetAt(i));
			m_Params.back()->SetValue(infos.GetAt(i).GetDefault());
		}
	}
	// Counts the params built, which equals infos.GetCount() at construction; callers must keep
	// indexes in [0, GetCount()).
	int GetCount() const override { return static_cast<int>(m_Params.size()); }
	const I& GetAt(int index) const override { return *m_Params[index]; }
	I& GetAt(int index) override { return *m_Params[index]; }

private:
	// Each param sits behind its own unique_ptr, so references that GetAt hands out stay valid
	// while the vector grows during construction.
	std::vector<std::unique_ptr<CCaptureParam>> m_Params;
};

// One call of the loader as it ran: its thread, its result, the errors and warnings in its log, and
// for the plug-in model the objects the editor should see but that the model does not expose.
struct SLoad
{
	// Either "shared" or "plugin", set by the method that recorded the call.
	std::string kind;
	// Taken when the call begins, so it names the thread the real loader ran on.
	std::thread::id thread;
	bool result = false;
	// Texts of the log's messages with a type below 2, each followed by a newline; empty when
	// there are none or when the log is not a CMemMessageLog.
	std::string problems;
	// Ids that were not found in the model's exposed objects after the load, in the order they
	// were checked.
	std::vector<std::string> missing;
};

// The skin engine's loader with every call noted; inspects the model on the thread that loaded it.
class CRecordingLoader : public virtual Plugin::IPluginModelLoader
{
public:
	// Passed through unrecorded; only the two load calls are noted.
	Pellix::SkinEngine::ISkinModel* CreateSkinModel(Pellix::System::ITimerProvider& timerProvider,
	                                                Pellix::System::IThreadInvoker& invoker) override
	{
		return Real().CreateSkinModel(timerProvider, invoker);
	}
	// Runs the real load, then checks the exposed objects on this same thread before recording, so
	// the model is never inspected from the test thread. Missing ids are collected even when the
	// load failed.
	bool LoadPluginSkinModel(const char* path, Pellix::SkinEngine::ISkinModel& model,
	                         const Plugin::IPluginGUIConnections& connections, Pellix::Core::IMessageLog& log,
	                         Pellix::Core::ICommand& changedCommand, Pellix::Core::ICommand& flaggedCommand,
	                         Pellix::SkinEngine::ISkinModel* sharedModel) override
	{
		SLoad load = Begin("plugin");
		load.result =
		    Real().LoadPluginSkinModel(path, model, connections, log, changedCommand, flaggedCommand, sharedModel);
		load.problems = Problems(log);
		for (const std::string& id : ExpectedIds(connections))
			if (model.GetExposedObjects().Find(id.c_str()) == nullptr)
				load.missing.push_back(id);
		End(load);
		return load.result;
	}
	// The shared model is only checked for "editor.show_tooltips".
	bool LoadSkinModel(const char* path, Pellix::SkinEngine::ISkinModel& model, Pellix::Core::IMessageLog& log) override
	{
		SLoad load = Begin("shared");
		load.result = Real().LoadSkinModel(path, model, log);
		load.problems = Problems(log);
		if (model.GetExposedObjects().Find("editor.show_tooltips") == nullptr)
			load.missing.push_back("editor.show_tooltips");
		End(load);
		return load.result;
	}

	// Swapping under the lock hands back every load recorded so far, in the order End ran, and
	// leaves the record empty, so a later call returns only newer loads.
	std::vector<SLoad> TakeLoads()
	{
		std::lock_guard<std::mutex> guard(m_Lock);
		std::vector<SLoad> loads;
		loads.swap(m_Loads);
		return loads;
	}

private:
	// Always the skin engine's singleton, never the current default loader, which is this object
	// while installed and would make each call recurse into itself.
	static Plugin::IPluginModelLoader& Real() { return CSkinEnginePluginModelLoader::GetInstance(); }
	static SLoad Begin(const char* kind)
	{
		SLoad load;
		load.kind = kind;
		load.thread = std::this_thread::get_id();
		return load;
	}
	// Loads run on another thread than TakeLoads, so appending is done under the same lock.
	void End(const SLoad& load)
	{
		std::lock_guard<std::mutex> guard(m_Lock);
		m_Loads.push_back(load);
	}
	// The cast gives a null pointer for any log that is not a CMemMessageLog, and the loop
	// condition then returns "". Example: two qualifying messages "a" and "b" give "a\nb\n".
	static std::string Problems(const Pellix::Core::IMessageLog& log)
	{
		const auto* messages = dynamic_cast<const Pellix::CoreUtilities::CMemMessageLog*>(&log);
		std::string text;
		for (int i = 0; messages != nullptr && i < messages->GetMessagesCount(); ++i)
			if (messages->GetMessageAt(i).GetType() < 2)
				text += std::string(messages->GetMessageAt(i).GetText()) + "\n";
		return text;
	}
	// Every parameter with its MIDI fields, every meter with its MIDI fields, every response curve,
	// the last control change and the editor's own values.
	static std::vector<std::string> ExpectedIds(const Plugin::IPluginGUIConnections& connections)
	{
		// Four fixed ids, then six per input param (dsp id and five MIDI fields), six per output
		// param and one per response curve. Example: 2 inputs, 1 output and 1 curve give 4 + 12 +
		// 6 + 1 = 23 ids.
		std::vector<std::string> ids = {"midi.last_message.channel", "midi.last_message.cc", "editor.view",
		                                "editor.curve_range"};
		const char* const fields[] = {".channel", ".cc", ".min", ".max", ".enabled"};
		for (int k = 0; k < connections.GetInputParams()->GetCount(); ++k)
		{
			ids.push_back("dsp.input" + std::to_string(k));
			for (const char* field : fields)
				ids.push_back("midi.input" + std::to_string(k) + field);
		}
		for (int k = 0; k < connections.GetOutputParams()->GetCount(); ++k)
		{
			ids.push_back("dsp.output" + std::to_string(k));
			for (const char* field : fields)
				ids.push_back("midi.output" + std::to_string(k) + field);
		}
		for (int k = 0; k < connections.GetOutputCurves()->GetCount(); ++k)
			ids.push_back("dsp.output_curve" + std::to_string(k));
		return ids;
	}

	// Guards m_Loads, which loader threads append to and the test thread swaps out.
	std::mutex m_Lock;
	std::vector<SLoad> m_Loads;
};

// Installs a loader for one test and puts the skin engine's back afterwards.
class CScopedDefaultLoader
{
public:
	// The destructor restores the skin engine's loader, whatever was installed before, so a loader
	// referenced past its lifetime is never left as the default.
	explicit CScopedDefaultLoader(Plugin::IPluginModelLoader& loader) { Plugin::SetDefaultPluginModelLoader(&loader); }
	~CScopedDefaultLoader() { Plugin::SetDefaultPluginModelLoader(&CSkinEnginePluginModelLoader::GetInstance()); }
};

TEST(ProductModelFiles, WhereTheSkinEngineIsLinkedItsLoaderIsTheDefault)
{
	EXPECT_EQ(&Plugin::GetDefaultPluginModelLoader(), &CSkinEnginePluginModelLoader::GetInstance());
}

TEST(ProductModelFiles, AtOpenBothFilesLoadOnTheMessageLoopWithoutAProblemAndExposeWhatTheEditorShows)
{
	// Declared before the installer, so it is destroyed after the skin engine's loader has been
	// put back.
	CRecordingLoader recording;
	CScopedDefaultLoader installed(recording);
	CTempFolder folder;
	Plugin::TAudioPluginConfig<CShippedModelPaths> settings(folder.GetPath());
	const Pellix::DataModel::Objects::CProductInfo product("Bandora");
	std::unique_ptr<Plugin::CAudioPluginInternalsBase> core(new Plugin::CAudioPluginInternalsBase(
	    new PluginsFilters::CRuvoziviBandora(), nullptr, &product, 50.0, &settings));
	THostParams<ICaptureParam> inputs(core->GetHostInputParamsInfo());
	THostParams<IConstCaptureParam> outputs(core->GetOutputParamsInfo());
	// Connecting the host parameters is what the test expects to have triggered both loads; the
	// record is taken only after this call.
	core->ConnectHostParams(&inputs, &outputs);

	const std::vector<SLoad> loads = recording.TakeLoads();
	// Asserting stops the test here, so the indexing of loads[0] and loads[1] below always has two
	// entries.
	ASSERT_EQ(loads.size(), 2u);
	EXPECT_EQ(loads[0].kind, "shared");
	EXPECT_EQ(loads[1].kind, "plugin");
	for (const SLoad& load : loads)
	{
		SCOPED_TRACE(load.kind);
		// Both loads must run off the test thread, and on the same thread as the shared load.
		EXPECT_NE(load.thread, std::this_thread::get_id());
		EXPECT_EQ(load.thread, loads[0].thread);
		EXPECT_TRUE(load.result);
		EXPECT_EQ(load.problems, "");
		EXPECT_EQ(load.missing, std::vector<std::string>());
	}
	EXPECT_NE(core->GetPluginModel().GetModel(), nullptr);
	EXPECT_NE(core->GetPluginModel().GetSharedModel(), nullptr);
	// The instance and its models go before the host parameters they follow.
	core.reset();
}

} // namespace
