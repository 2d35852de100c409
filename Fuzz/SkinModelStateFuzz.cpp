// A skin model's "state" record from outside (the plug-in state a host saved, the skin window's
// kept state) applied to a model with one object of every restorable kind. A record that cannot be
// read changes nothing; one that can leaves the model enabled with its values in range, and what the
// model writes afterwards reads back into a fresh model as the same state.
#include "FuzzSupport.h"

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/TArgEventProvider.h"
#include "Pellix/DataModel/ICollection.h"
#include "Pellix/DataModel/Objects/CCaptureCurve.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/DataModel/Objects/CCaptureString.h"
#include "Pellix/Serialization/CXmlDataObject.h"
#include "Pellix/SkinEngine/CSkinModel.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace
{
// Counts are set as given: the model alone must keep them from going negative.
class CCollection : public virtual Pellix::DataModel::ICollection
{
public:
	int GetCount() const override { return m_Count; }
	void SetCount(int count) override
	{
		PellixFuzz::Require(count >= 0, "a collection count from a state is never negative");
		m_Count = count;
		m_ItemsChanged.Notify();
	}
	Pellix::Core::TIArgEventProvider<int>& GetCountChangedEventProvider() const override { return m_CountChanged; }
	Pellix::Core::IEventProvider& GetItemsChangedEventProvider() const override { return m_ItemsChanged; }
	void Disconnect() override {}

private:
	int m_Count = 2;
	mutable Pellix::Core::TArgEventProvider<int> m_CountChanged;
	mutable Pellix::Core::CEventProvider m_ItemsChanged;
};

struct SModel
{
	Pellix::SkinEngine::CSkinModel model{nullptr, nullptr, nullptr};
	Pellix::DataModel::Objects::CCaptureParam* gain = new Pellix::DataModel::Objects::CCaptureParam();

	SModel()
	{
		gain->GetParamInfo().SetMax(1.0f);
		gain->GetParamInfo().SetDefault(0.25f);
		model.AddCaptureParam("gain", gain, 1, 1);
		model.AddCurve("eq", new Pellix::DataModel::Objects::CCaptureCurve(), 1, 1);
		model.AddString("name", new Pellix::DataModel::Objects::CCaptureString(), 1, 1);
		model.AddConstString("status", new Pellix::DataModel::Objects::CCaptureString(), 1, 1);
		model.AddCollection("bands", new CCollection(), 1);
		for (const char* id : {"gain", "eq", "name", "status", "bands"})
			model.MakePersistent(id, true);
	}
};

std::string SaveText(const Pellix::SkinEngine::CSkinModel& model)
{
	Pellix::Serialization::CXmlDataObject document("Preset", 0);
	PellixFuzz::Require(model.Serialize(document), "a model writes its state");
	char* text = nullptr;
	PellixFuzz::Require(document.SaveToText(text), "a written state prints");
	std::unique_ptr<char[]> owned(text);
	return text;
}

bool Load(Pellix::SkinEngine::CSkinModel& model, const char* text, std::size_t length)
{
	Pellix::Serialization::CXmlDataObject document("Preset", 0);
	if (!document.LoadFromText(text, length))
		return false;
	return model.DeSerialize(document);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
	if (size == 0)
		return 0;
	SModel target;
	const std::string before = PellixFuzz::CanonicalText(target.model);
	if (!Load(target.model, reinterpret_cast<const char*>(data), size))
	{
		PellixFuzz::Require(PellixFuzz::CanonicalText(target.model) == before, "a refused state changes nothing");
		PellixFuzz::Require(!target.model.IsEnabled(), "a refused state leaves the model as it was");
		return 0;
	}
	PellixFuzz::Require(target.model.IsEnabled(), "an applied state leaves the model enabled");
	const float gain = target.gain->GetValue();
	PellixFuzz::Require(gain >= 0.0f && gain <= 1.0f, "a parameter from a state stays in its range");

	// Texts that are not UTF-8 change on their first write: the state read back from it is the first
	// that must come back the same.
	const std::string saved = SaveText(target.model);
	SModel first;
	PellixFuzz::Require(Load(first.model, saved.c_str(), saved.size()), "a saved state loads again");
	const std::string again = SaveText(first.model);
	SModel second;
	PellixFuzz::Require(Load(second.model, again.c_str(), again.size()), "a saved state loads again");
	PellixFuzz::Require(SaveText(second.model) == again, "a saved state reads back the same");
	return 0;
}
