// The mapping between a parameter's value and the normalized position a widget works with (a knob's
// angle, a slider's travel, a pixel on a graph axis): zoom window, steps, reversal, response curve
// and linear or logarithmic scale.
#pragma once

#include "Pellix/Core/IEventProvider.h"
#include "Pellix/DataModel/IReverse.h"
#include "Pellix/DataModel/Objects/EParamValueCurve.h"
#include "Pellix/DataModel/Objects/IParamInfo.h"
#include "Pellix/Math/IFunction.h"

namespace Pellix
{
namespace DataModel
{
namespace Controls
{

class IParamViewerConfig : public virtual IReverse
{
public:
	virtual const Objects::IConstParamInfo& GetParamInfo() const = 0;

	virtual void SetResponseCurve(Objects::EParamValueCurve kind) = 0;
	// Neither function is owned; both must outlive their use.
	virtual void SetResponseFunctions(const Math::IFunction& function, const Math::IFunction& inverse) = 0;
	virtual void SetLogScale(bool logScale) = 0;

	// Never below 1.
	virtual void SetZoom(float zoom) = 0;
	virtual float GetZoom() const = 0;
	// 0 puts the zoom window at the start of the range, 1 at its end; not limited.
	virtual void SetZoomPosition(float position) = 0;
	virtual float GetZoomPosition() const = 0;

	// When not fixed, the number of positions over the whole range grows with the zoom.
	virtual void SetFixedStepsCount(bool fixed) = 0;
	virtual bool IsFixedStepsCount() const = 0;
	// A count below 1 means continuous; 1 is a single position.
	virtual void SetStepsCount(int count) = 0;
	virtual int GetStepsCount() const = 0;
	// The positions inside the zoom window; -1 when continuous.
	virtual float GetZoomedStepsCount() const = 0;
	// Back to the count the parameter's type gives.
	virtual void ResetStepsCount() = 0;

	virtual float GetDefaultPosition(bool clamp) const = 0;
	virtual float GetMinPosition(bool clamp) const = 0;
	virtual float GetMaxPosition(bool clamp) const = 0;
	virtual float ValueToPosition(float value, bool clamp) const = 0;
	virtual float PositionToValue(float position) const = 0;

	// Every change of the mapping.
	virtual Core::IEventProvider& GetConfigChangedEvent() const = 0;
	virtual Core::IEventProvider& GetZoomChangedEvent() const = 0;
	virtual Core::IEventProvider& GetZoomPositionChangedEvent() const = 0;
	virtual Core::IEventProvider& GetParamInfoChangedEvent() const = 0;
};

} // namespace Controls
} // namespace DataModel
} // namespace Pellix
