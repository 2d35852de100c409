#include "Pellix/Audio/DSP/Algorithm/TPeakEnvelopeFollower.h"

namespace Pellix
{
namespace Audio
{
namespace DSP
{
namespace Algorithm
{

double GetMinusLn10()
{
	static const double s_MinusLn10 = -std::log(10.0);
	return s_MinusLn10;
}

} // namespace Algorithm
} // namespace DSP
} // namespace Audio
} // namespace Pellix
