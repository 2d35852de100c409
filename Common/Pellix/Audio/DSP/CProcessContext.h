// The record of one block handed to IFilter::Process and ProcessSilence.
#pragma once

#include "Pellix/Audio/DSP/IAudioStream.h"
#include "Pellix/Containers/IConstList.h"
#include "Pellix/Containers/IVector.h"

namespace Pellix
{
namespace Audio
{
namespace MIDI
{
class IConstMIDIEvent;
}
namespace DSP
{

class IParamsVariations;

struct CProcessContext
{
	// May be null for ProcessSilence, which does not read them.
	const Containers::IConstVector<IAudioStream>* inputs = nullptr;
	Containers::IVector<IAudioStream>* outputs = nullptr;
	int frames = 0;
	// May be null: no parameter changed.
	IParamsVariations* variations = nullptr;
	// Passed on only; no filter reads them.
	const Containers::IConstList<MIDI::IConstMIDIEvent>* events = nullptr;
};

} // namespace DSP
} // namespace Audio
} // namespace Pellix
