/*
 * Looks up the plug-in's entry in a saved state dictionary and parses its bytes as text into the
 * XML data object. The result is false for a null state, a missing key, a null CFAsData result or
 * a failed parse.
 */
#include "StateRecord.h"

#include "StandIn/CoreFoundation/CFString.h"

namespace PellixTest
{

bool LoadStateRecord(CFDictionaryHandle state, Pellix::Serialization::CXmlDataObject& document)
{
	static StandIn::CoreFoundation::CCFConstantString s_Key("NRV_PluginState");
	CFTypeHandle value = nullptr;
	if (state == nullptr || !CFDictionaryGetValueIfPresent(state, s_Key.Get(), &value))
		return false;
	CFDataHandle bytes = CFAsData(value);
	return bytes != nullptr && document.LoadFromText(reinterpret_cast<const char*>(CFDataGetBytePtr(bytes)),
	                                                 static_cast<size_t>(CFDataGetLength(bytes)));
}

} // namespace PellixTest
