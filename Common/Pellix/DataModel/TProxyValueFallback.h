// The value a proxy shows when its source gave it none: readers of a function get a reference, so a
// curve or surface proxy never holds null.
#pragma once

#include "Pellix/Core/TValue.h"
#include "Pellix/DataModel/Objects/IConstCurveInfo.h"
#include "Pellix/DataModel/Objects/IConstStringInfo.h"
#include "Pellix/DataModel/Objects/IConstSurfaceInfo.h"
#include "Pellix/Math/CConstantBinaryFunction.h"

namespace Pellix
{
namespace DataModel
{

// What a proxy holds when its source hands out no copy. A text may be null; a function never is,
// since readers get a reference.
template <typename T, typename Info> struct TProxyValueFallback
{
	static typename Core::TValueTraits<T>::Created Create(const Info&) { return nullptr; }
};

template <> struct TProxyValueFallback<const Math::IFunction&, Objects::IConstCurveInfo>
{
	static Math::IFunction* Create(const Objects::IConstCurveInfo& info)
	{
		return info.GetDefaultFunction().Clone();
	}
};

template <> struct TProxyValueFallback<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>
{
	static Math::IBinaryFunction* Create(const Objects::IConstSurfaceInfo&)
	{
		return new Math::CConstantBinaryFunction(0.0f);
	}
};

} // namespace DataModel
} // namespace Pellix
