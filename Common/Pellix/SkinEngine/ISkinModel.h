// A data model loaded from a MODEL file, as the plug-in core uses it: a name, the events of its
// persistent values and its "state" record of those values.
#pragma once

#include "Pellix/Core/IEventProvider.h"
#include "Pellix/Core/IMessageLog.h"
#include "Pellix/Serialization/ISerializable.h"

namespace Pellix
{
namespace SkinEngine
{

// Serialize writes the "state" record of the persistent values; DeSerialize reads it back, and a
// stream without "state" changes nothing and gives false. Deleting a model destroys the objects it
// holds.
class ISkinModel : public virtual Serialization::ISerializable
{
public:
	// The empty text when the model has no name; never null.
	virtual const char* GetName() const = 0;
	// Notified when a persistent object of the model changes its value.
	virtual Core::IEventProvider& GetPersistentChangeEventProvider() = 0;
	// Notified when a persistent object made persistent with the flag set changes its value.
	virtual Core::IEventProvider& GetFlaggedPersistentChangeEventProvider() = 0;
	// The log of the model's object dictionary; not owned, null detaches it.
	virtual void SetMessageLog(Core::IMessageLog* log) = 0;
	~ISkinModel() override = default;
};

} // namespace SkinEngine
} // namespace Pellix
