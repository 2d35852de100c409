// Reading back what a host stored of the plug-in: the record under the plug-in's key of a saved state,
// and its nested objects through a function.
#pragma once

#include "Pellix/Serialization/CXmlDataObject.h"
#include "Pellix/Serialization/IDataStream.h"
#include "Pellix/Serialization/ISerializable.h"
#include "StandIn/CoreFoundation/CoreFoundation.h"

#include <functional>
#include <utility>

namespace PellixTest
{

// Reads a nested object of a record through a function.
class CStateReader : public Pellix::Serialization::IDeSerialize
{
public:
	explicit CStateReader(std::function<bool(const Pellix::Serialization::IReadDataStream&)> read)
	    : m_Read(std::move(read))
	{
	}
	bool DeSerialize(const Pellix::Serialization::IReadDataStream& stream) override { return m_Read(stream); }

private:
	std::function<bool(const Pellix::Serialization::IReadDataStream&)> m_Read;
};

// Parses the record the state holds under "NRV_PluginState" into the document; false when the state
// holds none or it does not parse.
bool LoadStateRecord(CFDictionaryHandle state, Pellix::Serialization::CXmlDataObject& document);

} // namespace PellixTest
