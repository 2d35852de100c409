// Gives a test parameter its range and a value in one line.
#pragma once

#include "Pellix/DataModel/Objects/CCaptureParam.h"

namespace PellixTest
{

inline void SetRange(Pellix::DataModel::Objects::CCaptureParam& param, float min, float max, float value)
{
	param.GetParamInfo().SetMin(min);
	param.GetParamInfo().SetMax(max);
	param.SetValue(value);
}

} // namespace PellixTest
