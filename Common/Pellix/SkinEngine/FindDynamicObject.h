// The kinds of objects a skin model holds: the interface-id text under which a dynamic object
// carries each interface, the word that names the kind in messages, and the typed lookup by id.
#pragma once

#include "Pellix/Core/CCharString.h"
#include "Pellix/Core/IRefreshTime.h"
#include "Pellix/Core/TValue.h"
#include "Pellix/DataModel/ICollection.h"
#include "Pellix/DataModel/Objects/IAction.h"
#include "Pellix/DataModel/Objects/IParamInfo.h"
#include "Pellix/DataModel/TICaptureObject.h"
#include "Pellix/Runtime/IDynamicObjectsDictionary.h"

namespace Pellix
{
namespace SkinEngine
{

using Runtime::ISkinDynamicObjectsDictionary;

// The interface-id text of I.
template <class I> inline const char* GetDynamicInterfaceID()
{
	return I::GetInterfaceID();
}

// The word that names a kind in lookup errors; defined for the kinds that are looked up by id.
template <class I> const char* GetDynamicKindWord();
template <> inline const char* GetDynamicKindWord<DataModel::ICaptureParam>() { return "parameter"; }
template <> inline const char* GetDynamicKindWord<DataModel::IConstCaptureParam>() { return "read only parameter"; }
template <> inline const char* GetDynamicKindWord<DataModel::ICaptureCurve>() { return "curve"; }
template <> inline const char* GetDynamicKindWord<DataModel::IConstCaptureCurve>() { return "read only curve"; }
template <> inline const char* GetDynamicKindWord<DataModel::ICaptureSurface>() { return "surface"; }
template <> inline const char* GetDynamicKindWord<DataModel::IConstCaptureSurface>() { return "read only surface"; }
template <> inline const char* GetDynamicKindWord<DataModel::ICaptureString>() { return "string"; }
template <> inline const char* GetDynamicKindWord<DataModel::IConstCaptureString>() { return "read only string"; }
template <> inline const char* GetDynamicKindWord<DataModel::ICollection>() { return "collection"; }
template <> inline const char* GetDynamicKindWord<DataModel::IConstCollection>() { return "read only collection"; }
template <> inline const char* GetDynamicKindWord<DataModel::Objects::IConstAction>() { return "action"; }
template <> inline const char* GetDynamicKindWord<DataModel::Objects::IConstParamInfo>() { return "parameter info"; }

// The interface I of a dynamic object, or null.
template <class I> I* QueryDynamicInterface(Runtime::IDynamicObject& object)
{
	return static_cast<I*>(object.GetInterface(GetDynamicInterfaceID<I>()));
}
template <class I> const I* QueryDynamicInterface(const Runtime::IDynamicObject& object)
{
	return static_cast<const I*>(object.GetInterface(GetDynamicInterfaceID<I>()));
}

// The object of the id seen as I, or null. With report set and a log in the dictionary, an absent id
// and an object of another kind are logged as errors.
template <class I> I* FindDynamicObject(ISkinDynamicObjectsDictionary& dictionary, const char* id, bool report)
{
	Core::IMessageLog* log = report ? dictionary.GetMessageLog() : nullptr;
	Runtime::IDynamicObject* object = dictionary.Find(id);
	if (object == nullptr)
	{
		if (log != nullptr)
		{
			Core::CCharString message(id);
			message.Append(": Unknown identifier (object does not exist).");
			log->AddMessage(0, message.GetString(), 0);
		}
		return nullptr;
	}
	I* result = QueryDynamicInterface<I>(*object);
	if (result == nullptr && log != nullptr)
	{
		Core::CCharString message(id);
		message.Append(": Unknown ");
		message.Append(GetDynamicKindWord<I>());
		message.Append(" identifier (wrong object type).");
		log->AddMessage(0, message.GetString(), 0);
	}
	return result;
}

} // namespace SkinEngine
} // namespace Pellix
