// MODEL documents through the skin model factory, read as model files are (pre-parse, then the full
// pass). Every input must end without a crash or a hang; a failed read must say so; collection counts
// stay bounded; the model's state can be saved and applied back; and the model is torn down cleanly.
#include "FuzzSupport.h"

#include "Pellix/CoreUtilities/CMemMessageLog.h"
#include "Pellix/Serialization/CMemDataObject.h"
#include "Pellix/SkinEngine/CSkinCollection.h"
#include "Pellix/SkinEngine/CSkinModel.h"
#include "Pellix/SkinEngine/CSkinModelFactory.h"
#include "Pellix/SkinEngine/CSkinParser.h"
#include "Pellix/SkinEngine/FindDynamicObject.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
	using namespace Pellix;
	const std::string path = PellixFuzz::ScratchFolder() + "/main.model";
	// The first byte chooses how the file is read: with its own pre-parse, or with every id referenced.
	const bool preParseFirst = size == 0 || (data[0] & 1) == 0;
	PellixFuzz::WriteFileBytes(path, data, size);

	CoreUtilities::CMemMessageLog log;
	SkinEngine::CSkinParser parser(&log);
	SkinEngine::CSkinModel model(nullptr, nullptr, &log);
	{
		SkinEngine::CSkinModelFactory factory(&log, &parser, &model, nullptr);
		factory.GetPredefinedVariables().SetValue("PLUGIN_NAME", "Bandora");
		const bool ok = factory.Parse(path.c_str(), preParseFirst);
		if (!ok)
		{
			bool reported = false;
			for (int i = 0; i < log.GetMessagesCount(); ++i)
				reported = reported || std::strcmp(log.GetMessageAt(i).GetText(),
				                                   "Fatal error: model parsing failed") == 0;
			PellixFuzz::Require(reported, "a failed read says so");
		}
	}

	// Ids chosen to collide under the classic string hash still spread over the lookup index.
	PellixFuzz::Require(
	    dynamic_cast<const Runtime::CDynamicObjectsDictionary&>(model.GetObjects()).GetLongestLookupChain() <=
	        32,
	    "no lookup walks a long chain of ids");

	std::unique_ptr<Containers::IConstIterator<Runtime::IDynamicObject>> objects(
	    model.GetObjects().CreateConstIterator());
	for (objects->First(); !objects->IsEnd(); objects->Next())
	{
		if (const DataModel::IConstCollection* collection =
		        SkinEngine::QueryDynamicInterface<DataModel::IConstCollection>(objects->GetCurrent()))
			PellixFuzz::Require(collection->GetCount() >= 0 &&
			                        collection->GetCount() <= SkinEngine::CSkinCollectionBase::kMaxCount,
			                    "collection counts stay bounded");
	}

	SkinEngine::CSkinModel::CState state;
	model.CollectState(state);
	model.ApplyState(state);
	model.Clear();
	PellixFuzz::Require(model.GetObjects().Find("alive") == nullptr, "a cleared model holds nothing");
	return 0;
}
