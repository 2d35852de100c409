#include "Pellix/Audio/DSP/CAudioStream.h"

namespace Pellix
{
namespace Audio
{
namespace DSP
{

CAudioStream::~CAudioStream()
{
	if (m_Owns)
		delete[] m_Data;
}

CAudioStreams::CAudioStreams(int count, CAudioStream* streams, bool owns)
    : m_Streams(streams), m_Owns(owns), m_Count(streams != nullptr && count > 0 ? count : 0)
{
}

CAudioStreams::~CAudioStreams()
{
	// Array delete destroys the records from the last to the first.
	if (m_Streams != nullptr && m_Owns)
		delete[] m_Streams;
}

CAudioStreamToStreams::CAudioStreamToStreams(IAudioStream* stream, bool owns)
    : m_Stream(stream), m_Owns(owns), m_Count(stream != nullptr ? 1 : 0)
{
}

CAudioStreamToStreams::~CAudioStreamToStreams()
{
	if (m_Owns)
		delete m_Stream;
}

} // namespace DSP
} // namespace Audio
} // namespace Pellix
