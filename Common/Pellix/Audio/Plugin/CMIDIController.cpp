/*
 * Sizes the controller's lists once, the input list by the input count and the output and
 * automation lists by the output count.
 */
#include "Pellix/Audio/Plugin/CMIDIController.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

// A negative count, such as -2, gives an empty list instead of failing.
CMIDIController::CMIDIController(int inputCount, int outputCount)
    : m_InputCCSettings(inputCount > 0 ? inputCount : 0),
      m_OutputCCSettings(outputCount > 0 ? outputCount : 0),
      m_AutomationSettings(outputCount > 0 ? outputCount : 0)
{
}

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
