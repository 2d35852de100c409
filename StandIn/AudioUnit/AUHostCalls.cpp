/*
 * Turns each host call into a ComponentParameters record whose arguments are pointer-sized
 * integers in call order, and passes it to the entry along with the instance's stored plug-in
 * object. Open differs: it allocates the instance record, points its event sink at the process bus
 * and calls the entry with the record as its only argument. Close calls the entry and then frees
 * the record, whatever status comes back.
 */
#include "StandIn/AudioUnit/AUHostCalls.h"

#include "StandIn/AudioUnit/AUEventBus.h"

#include <initializer_list>
#include <new>

namespace
{

OSStatus Call(AUComponentInstance* unit, int32_t selector, std::initializer_list<uintptr_t> args)
{
	if (unit == nullptr || unit->m_Entry == nullptr)
		return kStatusBadArgument;
	ComponentParameters params{};
	params.m_What = selector;
	for (uintptr_t arg : args)
		params.m_Params[params.m_ParamCount++] = arg;
	// m_Storage is loaded on every call, so the entry receives whatever object was stored there
	// after open.
	return unit->m_Entry(&params, unit->m_Storage.load());
}

uintptr_t Arg(const void* pointer)
{
	return reinterpret_cast<uintptr_t>(pointer);
}

} // namespace

OSStatus AudioUnitOpen(ComponentEntryProc entry, AUComponentInstance** unit)
{
	// *unit is cleared before anything else can fail, so every later failure leaves the caller
	// with null.
	if (unit == nullptr)
		return kStatusBadArgument;
	*unit = nullptr;
	if (entry == nullptr)
		return kStatusBadArgument;
	// The nothrow form turns an allocation failure into kStatusOutOfMemory instead of an
	// exception.
	auto* instance = new (std::nothrow) AUComponentInstance{};
	if (instance == nullptr)
		return kStatusOutOfMemory;
	instance->m_Entry = entry;
	instance->m_Storage.store(nullptr);
	instance->m_EventSink = &StandIn::AudioUnit::CAUEventBus::Deliver;
	instance->m_EventSinkContext = &StandIn::AudioUnit::CAUEventBus::GetProcessBus();
	ComponentParameters params{};
	params.m_What = kSelectorOpen;
	params.m_ParamCount = 1;
	params.m_Params[0] = Arg(instance);
	// Called with null storage, because no plug-in object exists before open.
	const OSStatus status = entry(&params, nullptr);
	if (status != kStatusNoError)
	{
		delete instance;
		return status;
	}
	*unit = instance;
	return kStatusNoError;
}

OSStatus AudioUnitClose(AUComponentInstance* unit)
{
	if (unit == nullptr)
		return kStatusBadArgument;
	const OSStatus status = Call(unit, kSelectorClose, {});
	// The record is freed even when close fails, so the pointer is dead after this call in every
	// case.
	delete unit;
	return status;
}

OSStatus AudioUnitGetVersion(AUComponentInstance* unit)
{
	return Call(unit, kSelectorVersion, {});
}

OSStatus AudioUnitInitialize(AUComponentInstance* unit)
{
	return Call(unit, kSelectorInitialize, {});
}

OSStatus AudioUnitUninitialize(AUComponentInstance* unit)
{
	return Call(unit, kSelectorUninitialize, {});
}

OSStatus AudioUnitReset(AUComponentInstance* unit, uint32_t scope, uint32_t element)
{
	return Call(unit, kSelectorReset, {scope, element});
}

OSStatus AudioUnitGetPropertyInfo(AUComponentInstance* unit, uint32_t id, uint32_t scope, uint32_t element,
                                  uint32_t* size, bool* writable)
{
	return Call(unit, kSelectorGetPropertyInfo, {id, scope, element, Arg(size), Arg(writable)});
}

OSStatus AudioUnitGetProperty(AUComponentInstance* unit, uint32_t id, uint32_t scope, uint32_t element,
                              void* data, uint32_t* size)
{
	return Call(unit, kSelectorGetProperty, {id, scope, element, Arg(data), Arg(size)});
}

OSStatus AudioUnitSetProperty(AUComponentInstance* unit, uint32_t id, uint32_t scope, uint32_t element,
                              const void* data, uint32_t size)
{
	// The size goes by value here, while GetProperty passes a pointer so that the written size can
	// come back.
	return Call(unit, kSelectorSetProperty, {id, scope, element, Arg(data), size});
}

OSStatus AudioUnitGetParameter(AUComponentInstance* unit, uint32_t id, uint32_t scope, uint32_t element,
                               float* value)
{
	return Call(unit, kSelectorGetParameter, {id, scope, element, Arg(value)});
}

OSStatus AudioUnitSetParameter(AUComponentInstance* unit, uint32_t id, uint32_t scope, uint32_t element,
                               float value, uint32_t bufferOffset)
{
	// Every slot is an integer, so the float goes through ComponentArgFromFloat.
	return Call(unit, kSelectorSetParameter,
	            {id, scope, element, ComponentArgFromFloat(value), bufferOffset});
}

OSStatus AudioUnitScheduleParameters(AUComponentInstance* unit, const AUParameterScheduleEvent* events,
                                     uint32_t count)
{
	return Call(unit, kSelectorScheduleParameters, {Arg(events), count});
}

OSStatus AudioUnitRender(AUComponentInstance* unit, AURenderFlags* flags, const AudioTimeStamp* timeStamp,
                         uint32_t bus, uint32_t frames, AudioBufferList* data)
{
	// Pointers become integers through Arg, and bus and frames are widened unchanged.
	return Call(unit, kSelectorRender, {Arg(flags), Arg(timeStamp), bus, frames, Arg(data)});
}

OSStatus AudioUnitMIDIEvent(AUComponentInstance* unit, uint32_t status, uint32_t data1, uint32_t data2,
                            uint32_t startFrame)
{
	return Call(unit, kSelectorMIDIEvent, {status, data1, data2, startFrame});
}

OSStatus AudioUnitSysEx(AUComponentInstance* unit, const uint8_t* bytes, uint32_t length)
{
	return Call(unit, kSelectorSysEx, {Arg(bytes), length});
}
