// The persistent state of a skin model: collecting, applying, reading and writing it.
#include "Pellix/SkinEngine/CSkinModel.h"

#include "Pellix/SkinEngine/CSkinCollection.h"

#include "Pellix/DataModel/CLinkUpdateScope.h"
#include "Pellix/Serialization/TStdContainerSerializer.h"
#include "Pellix/SkinEngine/FindDynamicObject.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>

namespace Pellix
{
namespace SkinEngine
{

namespace
{
// Every collection count is stored under its collection's id plus this suffix; its length leaves
// out the terminating zero.
const char kCountSuffix[] = ".count";
const std::size_t kCountSuffixLength = sizeof(kCountSuffix) - 1;
// Written into every record; records below version 2 hold no collection counts.
const int kStateVersion = 2;

// Reads the list stored under key into list, with each item read under prefix; returns the
// stream's result.
template <class I, class L>
bool ReadList(const Serialization::IReadDataStream& stream, const char* key, L& list, const char* prefix)
{
	Serialization::TStdContainerDeSerializer<I, L> reader(list, prefix);
	return stream.ReadObject(key, reader);
}

// Writes the list under key, with each item written under prefix.
template <class L>
bool WriteList(Serialization::IWriteDataStream& stream, const char* key, const L& list, const char* prefix)
{
	return stream.WriteObject(key, Serialization::TStdContainerSerializer<L>(list, prefix));
}
} // namespace

// Curve and surface items hold pointers that Clear deletes.
CSkinModel::CState::~CState()
{
	Clear();
}

// Curve and surface items own clones made by CollectState, so they are deleted before the lists
// are emptied; the other lists hold their values directly.
void CSkinModel::CState::Clear()
{
	for (TCurveItem& item : m_Curves)
		delete item.GetPointer();
	for (TSurfaceItem& item : m_Surfaces)
		delete item.GetPointer();
	m_Curves.clear();
	m_Surfaces.clear();
	m_Params.clear();
	m_Strings.clear();
	m_CollectionCounts.clear();
}

// Every list is written even after a failure, and any failure makes the result false.
bool CSkinModel::CState::Serialize(Serialization::IWriteDataStream& stream) const
{
	bool ok = stream.WriteInt("version", kStateVersion);
	ok = WriteList(stream, "paramStates", m_Params, "param") && ok;
	ok = WriteList(stream, "curveStates", m_Curves, "curve") && ok;
	ok = WriteList(stream, "surfaceStates", m_Surfaces, "surface") && ok;
	ok = WriteList(stream, "stringStates", m_Strings, "string") && ok;
	ok = WriteList(stream, "collectionCountStates", m_CollectionCounts, "collection") && ok;
	return ok;
}

// The lists read only as many items as the record holds (each one is read before it is kept), so a
// damaged count allocates nothing by itself.
bool CSkinModel::CState::DeSerialize(const Serialization::IReadDataStream& stream)
{
	// Cleared first, so reading into a state already in use does not add to its old items.
	Clear();
	int version = 0;
	// The read's result is ignored: a missing version stays 0 and skips the counts like a version
	// 1 record.
	stream.ReadInt("version", version);
	bool ok = ReadList<TParamItem>(stream, "paramStates", m_Params, "param");
	ok = ReadList<TCurveItem>(stream, "curveStates", m_Curves, "curve") && ok;
	ok = ReadList<TSurfaceItem>(stream, "surfaceStates", m_Surfaces, "surface") && ok;
	ok = ReadList<TStringItem>(stream, "stringStates", m_Strings, "string") && ok;
	if (version > 1)
		ok = ReadList<TCountItem>(stream, "collectionCountStates", m_CollectionCounts, "collection") && ok;
	return ok;
}

// Makes a snapshot of every persistent object not left out of the state. A first pass records
// collection counts as "<id>.count"; a second pass records values, and an object that answers to
// several interfaces lands in several lists.
void CSkinModel::CollectState(CState& state) const
{
	state.Clear();
	std::unique_ptr<Containers::IConstIterator<Runtime::IDynamicObject>> objects(
	    m_PersistentObjects.CreateConstIterator());
	std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(m_PersistentObjects.CreateIdIterator());
	// Without iterators the state stays empty.
	if (objects == nullptr || ids == nullptr)
		return;

	for (objects->First(), ids->First(); !objects->IsEnd(); objects->Next(), ids->Next())
	{
		if (IsLeftOutOfState(ids->GetValue()))
			continue;
		if (const DataModel::ICollection* collection = QueryDynamicInterface<DataModel::ICollection>(objects->GetCurrent()))
		{
			Core::CCharString name(ids->GetValue());
			name.Append(kCountSuffix);
			state.m_CollectionCounts.emplace_back(name.GetString(), collection->GetCount());
		}
	}

	for (objects->First(), ids->First(); !objects->IsEnd(); objects->Next(), ids->Next())
	{
		const Runtime::IDynamicObject& object = objects->GetCurrent();
		const char* id = ids->GetValue();
		if (IsLeftOutOfState(id))
			continue;
		if (const DataModel::ICaptureParam* param = QueryDynamicInterface<DataModel::ICaptureParam>(object))
			state.m_Params.emplace_back(id, param->GetValue());
		if (const DataModel::ICaptureCurve* curve = QueryDynamicInterface<DataModel::ICaptureCurve>(object))
			state.m_Curves.emplace_back(id, curve->GetValue().Clone());
		if (const DataModel::ICaptureSurface* surface = QueryDynamicInterface<DataModel::ICaptureSurface>(object))
			state.m_Surfaces.emplace_back(id, surface->GetValue().Clone());
		if (const DataModel::IConstCaptureString* text = QueryDynamicInterface<DataModel::IConstCaptureString>(object))
			state.m_Strings.emplace_back(id, text->GetValue());
	}
}

void CSkinModel::ApplyState(const CState& state)
{
	// Discards any earlier dropped count, so the final report covers only this call.
	DataModel::CLinkUpdateScope::TakeDroppedCount();
	// Every value set below, and every link resumed, sets off links: one allowance for all of them.
	const DataModel::CLinkUpdateScope::CGroup linkUpdates;
	// The model is disabled and its links paused while values change, and the proxies refresh
	// their values first.
	Enable(false);
	for (DataModel::IDisconnectAndPause* link : m_PauseList)
		link->Pause(true);
	for (DataModel::IProxyValueUpdate* proxy : m_ProxyList)
		proxy->UpdateValue();

	// Counts are applied before any value, and values are found afterwards by id, so objects that
	// count changes add or remove are looked up as they then are.
	for (const CState::TCountItem& item : state.m_CollectionCounts)
	{
		const std::string name(item.GetName().GetString());
		// Cuts off the last six characters: "bank.count" gives "bank", and a shorter name gives an
		// empty id.
		const std::string id = name.size() >= kCountSuffixLength ? name.substr(0, name.size() - kCountSuffixLength) : "";
		if (IsLeftOutOfState(id.c_str()))
			continue;
		// A count from a file is never negative for the collection, stays within the collection's own
		// range and is bounded before any item is built.
		int count = std::min(std::max(item.GetValue(), 0), CSkinCollectionBase::kMaxCount);
		DataModel::ICollection* collection = FindDynamicObject<DataModel::ICollection>(m_PersistentObjects, id.c_str(), true);
		// Only a CSkinCollection narrows the count to its own range.
		if (const CSkinCollection* limited = dynamic_cast<const CSkinCollection*>(collection))
			count = limited->LimitCount(count);
		// SetCount is called only when the count differs.
		if (collection != nullptr && collection->GetCount() != count)
			collection->SetCount(count);
	}

	// Persistent objects that the state does not mention go back to their defaults. Kept by id and
	// looked up again, since setting a value may change the model.
	std::set<std::string> unmentioned;
	{
		std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(m_PersistentObjects.CreateIdIterator());
		for (ids->First(); !ids->IsEnd(); ids->Next())
			unmentioned.insert(ids->GetValue());
	}
	for (const CState::TParamItem& item : state.m_Params)
		unmentioned.erase(item.GetName().GetString());
	for (const CState::TCurveItem& item : state.m_Curves)
		unmentioned.erase(item.GetName().GetString());
	for (const CState::TSurfaceItem& item : state.m_Surfaces)
		unmentioned.erase(item.GetName().GetString());
	for (const CState::TStringItem& item : state.m_Strings)
		unmentioned.erase(item.GetName().GetString());
	for (const CState::TCountItem& item : state.m_CollectionCounts)
		unmentioned.erase(item.GetName().GetString());
	// Each object gets only the first reset that applies, checked as parameter, then curve, then
	// string; ids that are no longer found are skipped.
	for (const std::string& id : unmentioned)
	{
		Runtime::IDynamicObject* object = m_PersistentObjects.Find(id.c_str());
		if (object == nullptr || IsLeftOutOfState(id.c_str()))
			continue;
		if (DataModel::ICaptureParam* param = QueryDynamicInterface<DataModel::ICaptureParam>(*object))
			param->SetValue(param->GetInfo().GetDefault());
		else if (DataModel::ICaptureCurve* curve = QueryDynamicInterface<DataModel::ICaptureCurve>(*object))
			curve->SetValue(curve->GetInfo().GetDefaultFunction());
		else if (DataModel::ICaptureString* text = QueryDynamicInterface<DataModel::ICaptureString>(*object))
			text->SetValue(text->GetInfo().GetDefaultValue());
	}

	// A record written before an object was left out of the state may still hold its value.
	for (const CState::TParamItem& item : state.m_Params)
	{
		// Checked again here, because the record may come from a file.
		if (IsLeftOutOfState(item.GetName().GetString()))
			continue;
		if (DataModel::ICaptureParam* param =
		        FindDynamicObject<DataModel::ICaptureParam>(m_PersistentObjects, item.GetName().GetString(), true))
			param->SetValue(item.GetValue());
	}
	for (const CState::TCurveItem& item : state.m_Curves)
	{
		if (IsLeftOutOfState(item.GetName().GetString()))
			continue;
		DataModel::ICaptureCurve* curve =
		    FindDynamicObject<DataModel::ICaptureCurve>(m_PersistentObjects, item.GetName().GetString(), true);
		// Items whose function failed to read have a null pointer and are skipped.
		if (curve != nullptr && item.GetPointer() != nullptr)
			curve->SetValue(*item.GetPointer());
	}
	for (const CState::TSurfaceItem& item : state.m_Surfaces)
	{
		if (IsLeftOutOfState(item.GetName().GetString()))
			continue;
		DataModel::ICaptureSurface* surface =
		    FindDynamicObject<DataModel::ICaptureSurface>(m_PersistentObjects, item.GetName().GetString(), true);
		if (surface != nullptr && item.GetPointer() != nullptr)
			surface->SetValue(*item.GetPointer());
	}
	for (const CState::TStringItem& item : state.m_Strings)
	{
		if (IsLeftOutOfState(item.GetName().GetString()))
			continue;
		// Read-only strings are saved but never restored.
		if (DataModel::ICaptureString* text =
		        FindDynamicObject<DataModel::ICaptureString>(m_PersistentObjects, item.GetName().GetString(), true))
			text->SetValue(item.GetValue());
	}

	// Links resume only after every value has been set, and only then is the model enabled again.
	for (DataModel::IDisconnectAndPause* link : m_PauseList)
		link->Pause(false);
	Enable(true);
	// Reports the updates dropped during this call, if any were.
	ReportDroppedLinkUpdates(m_Objects.GetMessageLog());
}

// Reads the dropped count with TakeDroppedCount and posts it to the log; nothing is posted when
// none was dropped or when there is no log.
void ReportDroppedLinkUpdates(Core::IMessageLog* log)
{
	const int dropped = DataModel::CLinkUpdateScope::TakeDroppedCount();
	if (dropped == 0 || log == nullptr)
		return;
	Core::CCharString message;
	message.Format("Links set one another off too deeply or too often: %d updates were dropped.", dropped);
	log->AddMessage(1, message.GetString(), 0);
}

// Takes a fresh snapshot and writes it as the "state" object.
bool CSkinModel::Serialize(Serialization::IWriteDataStream& stream) const
{
	CState state;
	CollectState(state);
	return stream.WriteObject("state", state);
}

// The state is applied only when it was read fully, so a record that fails partway changes
// nothing.
bool CSkinModel::DeSerialize(const Serialization::IReadDataStream& stream)
{
	CState state;
	const bool ok = stream.ReadObject("state", state);
	if (ok)
		ApplyState(state);
	return ok;
}

} // namespace SkinEngine
} // namespace Pellix
