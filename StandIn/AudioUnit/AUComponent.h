// The component entry of the stand-in interface: the call record a host hands to a plug-in's single
// exported entry function, the selectors, and the per-instance record that carries the instance's
// storage and the host's event bus across the module boundary.
#pragma once

#include "StandIn/AudioUnit/AUTypes.h"

#include <atomic>
#include <cstdint>
#include <cstring>

// Selectors. -1 (open), 0x101 and 0x102 (MIDI) are fixed by the plug-in's contract; the others are
// the stand-in's own. The arguments, in m_Params order, are listed beside each.
enum : int32_t
{
	kSelectorOpen = -1,        // AUComponentInstance*
	kSelectorClose = -2,       // -
	kSelectorVersion = -3,     // - ; the result is the version
	kSelectorInitialize = 1,   // -
	kSelectorUninitialize = 2, // -
	kSelectorGetPropertyInfo =
	    3, // id, scope, element, uint32_t* size (may be null), bool* writable (may be null)
	kSelectorGetProperty = 4,  // id, scope, element, void* data, uint32_t* size (in: room, out: written)
	kSelectorSetProperty = 5,  // id, scope, element, const void* data, uint32_t size
	kSelectorGetParameter = 6, // id, scope, element, float* value
	kSelectorSetParameter = 7, // id, scope, element, float bits, buffer offset
	kSelectorScheduleParameters = 8, // const AUParameterScheduleEvent*, count
	kSelectorReset = 9,              // scope, element
	kSelectorRender = 10,            // AURenderFlags*, const AudioTimeStamp*, bus, frames, AudioBufferList*
	kSelectorMIDIEvent = 0x101,      // status, data 1, data 2, start frame
	kSelectorSysEx = 0x102           // const uint8_t* bytes, length
};

enum : uint32_t
{
	kComponentMaxParams = 8
};

// One call: the selector and its arguments, each widened to a pointer-sized slot (floats as their bits).
struct ComponentParameters
{
	int32_t m_What;
	uint32_t m_ParamCount;
	uintptr_t m_Params[kComponentMaxParams];
};

inline uintptr_t ComponentArgFromFloat(float value)
{
	uint32_t bits = 0;
	std::memcpy(&bits, &value, sizeof bits);
	return bits;
}

inline float ComponentArgToFloat(uintptr_t arg)
{
	const uint32_t bits = static_cast<uint32_t>(arg);
	float value = 0.0f;
	std::memcpy(&value, &bits, sizeof value);
	return value;
}

// The plug-in's entry: the call record and the instance's storage (null for open).
using ComponentEntryProc = OSStatus (*)(ComponentParameters* params, void* storage);

struct AudioUnitEvent;
// Where AUEventListenerNotify delivers the events of an instance: the bus of the host's module.
using AUEventSinkProc = void (*)(void* context, const AudioUnitEvent* event);

// One open instance, created by the host (AudioUnitOpen) and passed to the plug-in with open. The
// plug-in stores its object with SetComponentInstanceStorage; parameter calls that the plug-in makes
// on itself go through m_Entry with that storage.
struct AUComponentInstance
{
	ComponentEntryProc m_Entry;
	std::atomic<void*> m_Storage;
	AUEventSinkProc m_EventSink;
	void* m_EventSinkContext;
};

// The plug-in object of an instance; both ignore a null instance (Get gives null).
void SetComponentInstanceStorage(AUComponentInstance* instance, void* storage);
void* GetComponentInstanceStorage(AUComponentInstance* instance);
