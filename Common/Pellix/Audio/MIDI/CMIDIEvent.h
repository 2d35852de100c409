// A MIDI event queued from the host for the next rendered block: a byte buffer (three bytes for a
// channel message) and a tag.
#pragma once

#include "Pellix/Audio/MIDI/IMIDIEvent.h"
#include "Pellix/Core/CBuffer.h"

namespace Pellix
{
namespace Audio
{
namespace MIDI
{

class CMIDIEvent : public virtual IMIDIEvent, public Core::CBuffer
{
public:
	CMIDIEvent() : Core::CBuffer(), m_Tag(0) {}
	// The copy owns its own bytes.
	CMIDIEvent(const CMIDIEvent& other) : Core::CBuffer(other), m_Tag(other.m_Tag) {}
	CMIDIEvent& operator=(const CMIDIEvent& other)
	{
		Core::CBuffer::operator=(other);
		m_Tag = other.m_Tag;
		return *this;
	}
	~CMIDIEvent() override = default;

	using Core::CBuffer::GetData;
	using Core::CBuffer::GetSize;
	int GetTag() const override { return m_Tag; }
	void SetTag(int tag) override { m_Tag = tag; }

private:
	int m_Tag;
};

} // namespace MIDI
} // namespace Audio
} // namespace Pellix
