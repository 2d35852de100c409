// The calls a host makes on an opened instance. Each builds a call record and goes through the
// instance's entry; a plug-in uses the parameter calls on itself the same way.
#pragma once

#include "StandIn/AudioUnit/AUComponent.h"

// Creates an instance record (its events go to this module's process bus) and opens it with the
// entry. On failure the record is freed, *unit is null and the plug-in's status is returned.
OSStatus AudioUnitOpen(ComponentEntryProc entry, AUComponentInstance** unit);
// Closes the plug-in and frees the record; a null unit gives kStatusBadArgument.
OSStatus AudioUnitClose(AUComponentInstance* unit);

// The result of the version selector.
OSStatus AudioUnitGetVersion(AUComponentInstance* unit);
OSStatus AudioUnitInitialize(AUComponentInstance* unit);
OSStatus AudioUnitUninitialize(AUComponentInstance* unit);
OSStatus AudioUnitReset(AUComponentInstance* unit, uint32_t scope, uint32_t element);

OSStatus AudioUnitGetPropertyInfo(AUComponentInstance* unit, uint32_t id, uint32_t scope, uint32_t element,
                                  uint32_t* size, bool* writable);
// *size gives the room of data and receives the bytes written; too little room gives
// kStatusInvalidParameter.
OSStatus AudioUnitGetProperty(AUComponentInstance* unit, uint32_t id, uint32_t scope, uint32_t element,
                              void* data, uint32_t* size);
OSStatus AudioUnitSetProperty(AUComponentInstance* unit, uint32_t id, uint32_t scope, uint32_t element,
                              const void* data, uint32_t size);

OSStatus AudioUnitGetParameter(AUComponentInstance* unit, uint32_t id, uint32_t scope, uint32_t element,
                               float* value);
OSStatus AudioUnitSetParameter(AUComponentInstance* unit, uint32_t id, uint32_t scope, uint32_t element,
                               float value, uint32_t bufferOffset);
// Ramps apply to the next rendered block; schedule them on the render thread between render calls.
OSStatus AudioUnitScheduleParameters(AUComponentInstance* unit, const AUParameterScheduleEvent* events,
                                     uint32_t count);

// Renders `frames` frames of output element `bus` into `data`. Buffers with null data receive the
// plug-in's own memory (the input's, when it processes in place).
OSStatus AudioUnitRender(AUComponentInstance* unit, AURenderFlags* flags, const AudioTimeStamp* timeStamp,
                         uint32_t bus, uint32_t frames, AudioBufferList* data);

// A channel message: status with channel, two data bytes, the frame in the next block.
OSStatus AudioUnitMIDIEvent(AUComponentInstance* unit, uint32_t status, uint32_t data1, uint32_t data2,
                            uint32_t startFrame);
OSStatus AudioUnitSysEx(AUComponentInstance* unit, const uint8_t* bytes, uint32_t length);
