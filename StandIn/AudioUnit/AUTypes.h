// The records, status codes and numbers that cross the boundary between a host and a plug-in of the
// stand-in component interface. Plain C layouts: host and plug-in are separate modules.
#pragma once

#include "StandIn/CoreFoundation/CFArray.h"
#include "StandIn/CoreFoundation/CFString.h"
#include "StandIn/CoreFoundation/CFURL.h"

#include <cstddef>
#include <cstdint>

struct MIDIPacketList;

using OSStatus = int32_t;

// Status codes. The first group is fixed by the plug-in's contract with hosts; the second is the
// stand-in's own for refusals the base makes.
enum : OSStatus
{
	kStatusNoError = 0,
	kStatusUnknownFailure = -1,
	kStatusFileNotFound = -43,
	// A null instance, or a call record or argument that cannot be used.
	kStatusBadArgument = -50,
	kStatusOutOfMemory = -108,
	kStatusInvalidElement = -10877,
	// Bad scope, id or property size.
	kStatusInvalidParameter = -10878,
	// Unknown property, or a property value out of range.
	kStatusInvalidProperty = -10879,

	kStatusNoInputConnection = -10880,
	kStatusTooManyFrames = -10881,
	kStatusFormatNotSupported = -10882,
	kStatusUninitialized = -10883,
	kStatusNotWhileInitialized = -10884,
	kStatusUnknownSelector = -10885
};

// Scopes of elements and parameters.
enum : uint32_t
{
	kScopeGlobal = 0,
	kScopeInput = 1,
	kScopeOutput = 2
};

// Property numbers. 16, 31, 47, 48, 64000 and 64001 are the plug-in's own; the others are answered
// by the base.
enum : uint32_t
{
	kPropertyParameterValueStrings = 16, // CFArrayHandle of an indexed parameter's value names (the
	                                     // element is the parameter id; caller releases), read-only
	kPropertyCocoaView = 31,             // AudioUnitCocoaViewInfo, read-only
	kPropertyMIDIOutputNames = 47,       // CFArrayHandle (caller releases), read-only
	kPropertyMIDIOutputCallback = 48,    // AUMIDIOutputCallbackStruct, write-only
	kPropertyEditorObject = 64000,       // the editor object's pointer, read-only
	kPropertyMessages = 64001,           // CFArrayHandle of texts for the user (caller releases),
	                                     // read-only

	kPropertyClassInfo = 1000,            // CFDictionaryHandle: get gives a new one (caller releases)
	kPropertyMaxFramesPerSlice = 1001,    // uint32_t, writable while uninitialised
	kPropertyStreamFormat = 1002,         // AudioStreamFormat of an input or output element
	kPropertyElementCount = 1003,         // uint32_t, read-only
	kPropertyParameterList = 1004,        // uint32_t ids of a scope, read-only
	kPropertyParameterInfo = 1005,        // AudioUnitParameterInfo; the element is the parameter id
	kPropertyLatency = 1006,              // double seconds, read-only
	kPropertyTailTime = 1007,             // double seconds, read-only
	kPropertySupportedNumChannels = 1008, // AUChannelInfo records, read-only
	kPropertyFactoryPresets = 1009,       // CFArrayHandle of AUPreset pointers (caller releases the list)
	kPropertyPresentPreset = 1010,        // AUPreset; get gives a name the caller releases
	kPropertyInputCallback = 1011         // AUInputCallback of input element 0
};

// Render action flags: passed through to the plug-in and the input callback, not interpreted.
using AURenderFlags = uint32_t;

// The time of a rendered block; 64 bytes like the host's record.
struct AudioTimeStamp
{
	double m_SampleTime;
	uint64_t m_HostTime;
	double m_RateScalar;
	uint32_t m_Flags;
	uint32_t m_Reserved;
	uint8_t m_Unused[32];
};
static_assert(sizeof(AudioTimeStamp) == 64, "the time stamp is a 64-byte record");

enum : uint32_t
{
	kStreamFormatLinearPCM = 1
};

enum : uint32_t
{
	kStreamFormatFlagFloat = 0x1,
	kStreamFormatFlagNonInterleaved = 0x20
};

// An element's stream format. The base supports linear PCM in 32-bit floats, interleaved or not.
struct AudioStreamFormat
{
	double m_SampleRate;
	uint32_t m_FormatId;
	uint32_t m_FormatFlags;
	uint32_t m_BytesPerPacket;
	uint32_t m_FramesPerPacket;
	// Bytes of one frame in one buffer: 4 non-interleaved, 4 x channels interleaved.
	uint32_t m_BytesPerFrame;
	uint32_t m_ChannelsPerFrame;
	uint32_t m_BitsPerChannel;
	uint32_t m_Reserved;
};

// One buffer of a buffer list: interleaved samples of m_NumberChannels channels.
struct AudioBuffer
{
	uint32_t m_NumberChannels;
	uint32_t m_DataByteSize;
	void* m_Data;
};

// A variable-length record: m_NumberBuffers buffers follow in place of m_Buffers[1]. Allocate it with
// StandIn::AudioUnit::CAudioBufferListHolder or AudioBufferListByteSize.
struct AudioBufferList
{
	uint32_t m_NumberBuffers;
	AudioBuffer m_Buffers[1];
};

// Bytes of a buffer list with the given number of buffers (at least one record's size).
size_t AudioBufferListByteSize(uint32_t numberBuffers);

// One supported (input, output) channel pair; a negative count accepts any number of channels.
struct AUChannelInfo
{
	int16_t m_InChannels;
	int16_t m_OutChannels;
};

enum : uint32_t
{
	kParameterFlagCFNameRelease = 0x10,
	kParameterFlagHasCFName = 0x08000000,
	kParameterFlagCanRamp = 0x02000000,
	kParameterFlagMetaElement = 0x20000000,
	kParameterFlagReadable = 0x40000000,
	kParameterFlagWritable = 0x80000000
};

// Units a host shows beside a parameter's value; a custom unit is shown by its unit name.
enum : uint32_t
{
	kParameterUnitGeneric = 0,
	kParameterUnitIndexed = 1,
	kParameterUnitBoolean = 2,
	kParameterUnitPercent = 3,
	kParameterUnitHertz = 8,
	kParameterUnitDecibels = 13,
	kParameterUnitOctaves = 21,
	kParameterUnitCustomUnit = 26
};

// What a host is told about one parameter. With kParameterFlagCFNameRelease set the host releases
// m_CFName after use; m_UnitName stays the plug-in's.
struct AudioUnitParameterInfo
{
	char m_Name[52];
	CFStringHandle m_UnitName;
	uint32_t m_ClumpId;
	CFStringHandle m_CFName;
	uint32_t m_Unit;
	float m_MinValue;
	float m_MaxValue;
	float m_DefaultValue;
	uint32_t m_Flags;
};

// A factory or user preset: numbers from 0 are factory presets, negative numbers user presets.
struct AUPreset
{
	int32_t m_PresetNumber;
	CFStringHandle m_PresetName;
};

// Property 31: where the editor's view bundle lies and the class that makes its view. The host
// releases both.
struct AudioUnitCocoaViewInfo
{
	CFURLHandle m_BundleLocation;
	CFStringHandle m_FactoryClassName;
};
static_assert(sizeof(AudioUnitCocoaViewInfo) == 16, "property 31 is 16 bytes");

// Property 48: the host's MIDI output. Called on the render thread with the block's time stamp.
using AUMIDIOutputProc = OSStatus (*)(void* userData, const AudioTimeStamp* timeStamp, uint32_t outputNumber,
                                      const MIDIPacketList* packets);
struct AUMIDIOutputCallbackStruct
{
	AUMIDIOutputProc m_Callback;
	void* m_UserData;
};
static_assert(sizeof(AUMIDIOutputCallbackStruct) == 16, "property 48 is 16 bytes");

// Property kPropertyInputCallback: the host supplies the input of a block. The list it receives
// points into buffers of the plug-in sized for the block; the callback fills them or points the
// buffers at its own memory of at least the same size.
using AUInputProc = OSStatus (*)(void* userData, AURenderFlags* flags, const AudioTimeStamp* timeStamp,
                                 uint32_t bus, uint32_t frames, AudioBufferList* data);
struct AUInputCallback
{
	AUInputProc m_Callback;
	void* m_UserData;
};

enum : uint32_t
{
	kParameterEventImmediate = 1,
	kParameterEventRamp = 2
};

// A scheduled parameter change for the next rendered block. A ramp runs linearly from m_StartValue
// at frame m_StartOffset to m_EndValue at m_StartOffset + m_DurationFrames; a negative offset means
// the ramp began in an earlier block. An immediate change sets m_Value.
struct AUParameterScheduleEvent
{
	uint32_t m_Scope;
	uint32_t m_Element;
	uint32_t m_ParameterId;
	uint32_t m_EventType;
	int32_t m_StartOffset;
	uint32_t m_DurationFrames;
	float m_StartValue;
	float m_EndValue;
	float m_Value;
};
