#include "Pellix/Audio/DSP/CDynamicAudioStream.h"

namespace Pellix
{
namespace Audio
{
namespace DSP
{

CDynamicAudioStream& CDynamicAudioStream::operator=(const CDynamicAudioStream& other)
{
	if (this != &other)
		m_Samples = other.m_Samples;
	return *this;
}

} // namespace DSP
} // namespace Audio
} // namespace Pellix
