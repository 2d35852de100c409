/*
 * Runs the core with the product's equalizer filter and skin editor instead of fakes. It checks
 * what the host sees, the built-in and shipped presets, output publishing and a state round trip.
 * A local holder builds the core over test static settings in a temporary folder, optionally
 * writing a factory presets file first, and connects host parameters that are given no recorder.
 * Two small readers pull "bypass" and the filter parameter list out of a stored preset, so applied
 * values can be compared with what the file holds.
 */
#include "PluginCoreFixture.h"

#include "Pellix/Audio/DSP/CParamsValues.h"
#include "Pellix/Audio/Plugin/Editor/CAudioPluginSkinGUI.h"
#include "Pellix/Audio/Plugin/IPreset.h"
#include "Pellix/Core/IDirty.h"
#include "Pellix/Serialization/CXmlDataObject.h"
#include "PluginsFilters/CRuvoziviBandora.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace Pellix::Audio::Plugin;
using Pellix::Serialization::CXmlDataObject;

namespace
{
// The product's filter and editor object in a core over test static settings, its host parameters
// connected; "factory.presets" is copied into the data folder first when given.
class CProductCore
{
public:
	// m_Folder is declared before m_Settings, so the folder already exists when its path is passed
	// here.
	explicit CProductCore(const std::string& factoryPresets = "") : m_Settings(m_Folder.GetPath(), nullptr)
	{
		if (!factoryPresets.empty())
		{
			// The presets file is written before the core is built, as with the fixture's
			// factoryPresets option.
			mkdir(m_Folder.PathOf("Presets").c_str(), 0700);
			std::ofstream(m_Folder.PathOf("Presets/factory.presets")) << factoryPresets;
		}
		// The core is given the settings' address, so the core must be destroyed before
		// m_Settings; the destructor's reset makes sure of that.
		m_Core.reset(new CAudioPluginInternalsBase(new PluginsFilters::CRuvoziviBandora(),
		                                           new CAudioPluginSkinGUI(), nullptr, 50.0, &m_Settings));
		m_Inputs.reset(new PellixTest::CHostInputParams(m_Core->GetHostInputParamsInfo(), nullptr));
		m_Outputs.reset(new PellixTest::CHostOutputParams(m_Core->GetOutputParamsInfo(), nullptr));
		// The host parameters are built from the core's own info lists before being connected, so
		// their count and ranges match the core.
		m_Core->ConnectHostParams(m_Inputs.get(), m_Outputs.get());
	}
	// Members are destroyed in reverse order, which would free the host parameters first;
	// resetting the core here destroys it while they still exist.
	~CProductCore() { m_Core.reset(); }

	CAudioPluginInternalsBase& Core() { return *m_Core; }
	PellixTest::CHostInputParams& Inputs() { return *m_Inputs; }

	std::vector<float> Values() const
	{
		std::vector<float> values;
		for (int i = 0; i < m_Inputs->GetCount(); ++i)
			values.push_back(m_Inputs->Value(i));
		return values;
	}

private:
	PellixTest::CTempFolder m_Folder;
	PellixTest::CTestStaticSettings m_Settings;
	std::unique_ptr<CAudioPluginInternalsBase> m_Core;
	std::unique_ptr<PellixTest::CHostInputParams> m_Inputs;
	std::unique_ptr<PellixTest::CHostOutputParams> m_Outputs;
};

std::string SourceRoot()
{
	return PELLIX_SOURCE_ROOT;
}

std::string ReadText(const std::string& path)
{
	std::ifstream file(path);
	std::stringstream text;
	text << file.rdbuf();
	return text.str();
}

// The filter parameter values of one preset record: "paramCount" and "param0" ...
class CStoredParams : public virtual Pellix::Serialization::IDeSerialize
{
public:
	bool DeSerialize(const Pellix::Serialization::IReadDataStream& stream) override
	{
		m_Values.clear();
		// m_Count stays -1 until a count is read. A missing value fails the whole read and keeps
		// only the values read before it.
		if (!stream.ReadInt("paramCount", m_Count))
			return false;
		for (int k = 0; k < m_Count; ++k)
		{
			float value = 0.0f;
			if (!stream.ReadFloat(("param" + std::to_string(k)).c_str(), value))
				return false;
			m_Values.push_back(value);
		}
		return true;
	}

	int m_Count = -1;
	std::vector<float> m_Values;
};

class CStoredRecord : public virtual Pellix::Serialization::IDeSerialize
{
public:
	bool DeSerialize(const Pellix::Serialization::IReadDataStream& stream) override
	{
		float bypass = -1.0f;
		// The && short-circuits: without a "bypass" entry, the parameter list is not read at all.
		const bool ok = stream.ReadFloat("bypass", bypass) && stream.ReadObject("inputParams", m_Params);
		m_Bypass = bypass;
		return ok;
	}

	float m_Bypass = -1.0f;
	CStoredParams m_Params;
};
} // namespace

TEST(ProductPluginCore, HostSeesBypassThenTheEqualizersParametersAndOutputs)
{
	CProductCore product;
	CAudioPluginInternalsBase& core = product.Core();
	const auto& infos = core.GetHostInputParamsInfo();
	// There are 67 host inputs: "Bypass" at 0, then the 66 filter parameters at 1 to 66. The MIDI
	// input list has one setting for each host input.
	ASSERT_EQ(infos.GetCount(), 67);
	EXPECT_STREQ(infos.GetAt(0).GetName(), "Bypass");
	EXPECT_STREQ(infos.GetAt(1).GetName(), "Center");
	EXPECT_STREQ(infos.GetAt(66).GetName(), "Post (S)");
	EXPECT_EQ(core.GetOutputParamsInfo().GetCount(), 6);
	EXPECT_EQ(core.GetOutputCurveFactories().GetCount(), 18);
	EXPECT_EQ(core.GetOutputStringFactories().GetCount(), 0);
	EXPECT_EQ(core.GetOutputSurfaceFactories().GetCount(), 0);
	EXPECT_EQ(core.GetMIDIController().GetInputCCSettings().GetCount(), 67);
	int inputs = 0;
	int outputs = 0;
	core.GetChannelCounts(inputs, outputs);
	EXPECT_EQ(inputs, 2);
	EXPECT_EQ(outputs, 2);
	EXPECT_STREQ(core.GetPluginInfo().GetName(), "Rurideza Bandora");
}

TEST(ProductPluginCore, BuiltInFlatPresetResetsEveryParameter)
{
	CProductCore product;
	CAudioPluginInternalsBase::IPresets& presets = *product.Core().GetPresets();
	ASSERT_EQ(presets.GetCount(), 1);
	EXPECT_STREQ(presets.GetAt(0).GetName(), "Flat");
	std::vector<float> defaults;
	for (int i = 0; i < product.Inputs().GetCount(); ++i)
	{
		defaults.push_back(product.Inputs().GetAt(i).GetInfo().GetDefault());
		product.Inputs().SetQuietly(i, product.Inputs().GetAt(i).GetInfo().GetMax());
	}
	// Every input sits at its maximum first, so the comparison shows that Apply sets each one.
	presets.GetAt(0).Apply();
	EXPECT_EQ(product.Values(), defaults);
	EXPECT_STREQ(product.Core().GetPresetName(), "Flat");
}

TEST(ProductPluginCore, OutputsPublishAfterProcessingIsInitialised)
{
	CProductCore product;
	CAudioPluginInternalsBase& core = product.Core();
	core.InitializeProcessing(48000.0);
	EXPECT_TRUE(core.GetOutputDataSync().IsDue());
	// The host hands the filter its parameter values after initialising, as it does before rendering.
	const int count = core.GetFilter()->GetInputParams().GetCount();
	Pellix::Audio::DSP::CParamsValues values(count);
	// Filter parameter k is host input k + 1, because host input 0 is "Bypass".
	for (int k = 0; k < count; ++k)
		values.SetValue(k, product.Inputs().Value(k + 1));
	core.GetFilter()->SetInputParamsValues(values);
	core.GetFilter()->UpdateOutputs();
	// Publishing clears the dirty flag of the first curve, which is checked at the end.
	core.PublishDirtyOutputs();
	std::unique_ptr<Pellix::Math::IFunction> curve(core.GetOutputCurveFactories()[0].CreateValue());
	ASSERT_NE(curve, nullptr);
	// A flat equalizer's overall response of the mid signal: unity gain.
	EXPECT_STREQ(core.GetOutputCurveFactories()[0].GetInfo().GetName(), "Frequency Response (Gain) (M)");
	EXPECT_NEAR(curve->Evaluate(1000.0f), 1.0f, 1e-3f);
	EXPECT_FALSE(core.GetFilter()->GetOutputCurvesDirty().GetAt(0).IsDirty());
}

TEST(ProductPluginCore, StateOfTheProductRoundTripsWithTheEditorsRecord)
{
	CProductCore first;
	first.Inputs().SetQuietly(9, 6.5f);
	first.Inputs().SetQuietly(17, 3000.0f);
	first.Core().SetPresetName("Saved");
	const std::string text = PellixTest::SaveStateText(first.Core());
	// One "paramCount" plus "param0" to "param65" makes 67 children.
	EXPECT_EQ(PellixTest::ChildNames(text, "inputParams").size(), 67u);

	CProductCore second;
	CXmlDataObject document("Preset", 0);
	ASSERT_TRUE(document.LoadFromText(text.c_str(), text.size()));
	EXPECT_TRUE(second.Core().DeSerialize(document));
	EXPECT_EQ(second.Values(), first.Values());
	// Writing the restored instance gives the same text, so nothing is lost or reordered.
	EXPECT_EQ(PellixTest::SaveStateText(second.Core()), text);
}

TEST(ProductPluginCore, ShippedFactoryPresetsLoadThroughThePresetsReader)
{
	const std::string document = ReadText(SourceRoot() + "/Resources/Presets/factory.presets");
	ASSERT_FALSE(document.empty());
	CProductCore product(document);
	CAudioPluginInternalsBase::IPresets& presets = *product.Core().GetPresets();
	const std::vector<std::string> expected = {"Flat", "Vocal Presence", "Warm Low End", "Wide Air",
	                                           "Gentle Master"};
	ASSERT_EQ(presets.GetCount(), static_cast<int>(expected.size()));
	for (int p = 0; p < presets.GetCount(); ++p)
	{
		SCOPED_TRACE(expected[p]);
		EXPECT_EQ(std::string(presets.GetAt(p).GetName()), expected[p]);

		CStoredRecord record;
		// Each preset is the "Preset<p>" object of the loaded presets document, read here directly
		// to compare with what Apply does.
		ASSERT_TRUE(
		    product.Core().GetPresetsDocument().ReadObject(("Preset" + std::to_string(p)).c_str(), record));
		EXPECT_EQ(record.m_Params.m_Count, 66);
		ASSERT_EQ(record.m_Params.m_Values.size(), 66u);

		presets.GetAt(p).Apply();
		EXPECT_STREQ(product.Core().GetPresetName(), expected[p].c_str());
		// Every stored value is a value of its parameter: applied unchanged.
		std::vector<float> stored = record.m_Params.m_Values;
		// Putting the stored bypass in front lines the list up with the host inputs, where
		// "Bypass" comes first.
		stored.insert(stored.begin(), record.m_Bypass);
		EXPECT_EQ(product.Values(), stored);
	}
	// "Flat" is every default.
	presets.GetAt(0).Apply();
	// Applying "Flat" after the other presets shows that it puts every host input back to its
	// default.
	for (int i = 0; i < product.Inputs().GetCount(); ++i)
		EXPECT_EQ(product.Inputs().Value(i), product.Inputs().GetAt(i).GetInfo().GetDefault()) << i;
}
