/*
 * Builds the input and output description lists with non-positive counts clamped to 0. When arrays
 * are given, their elements are copied over the default names.
 */
#include "Pellix/Audio/DSP/CProcessInfo.h"

namespace Pellix
{
namespace Audio
{
namespace DSP
{

CProcessInfo::CProcessInfo(int inputCount, int outputCount, const CInputInfo* inputs, const COutputInfo* outputs)
    : m_Inputs(inputCount > 0 ? inputCount : 0), m_Outputs(outputCount > 0 ? outputCount : 0)
{
	// A null array leaves the defaults; a given array must hold at least the count.
	for (int i = 0; i < m_Inputs.GetSize(); ++i)
		if (inputs != nullptr)
			m_Inputs[i].CopyFrom(inputs[i]);
	for (int i = 0; i < m_Outputs.GetSize(); ++i)
		if (outputs != nullptr)
			m_Outputs[i].CopyFrom(outputs[i]);
}

} // namespace DSP
} // namespace Audio
} // namespace Pellix
