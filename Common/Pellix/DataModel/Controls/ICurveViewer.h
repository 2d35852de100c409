// A curve seen against two parameter-like axes: curve graphs sample it through the viewer and redraw
// on its events. The capture operations repeat the curve's gesture.
#pragma once

#include "Pellix/Core/ICapture.h"
#include "Pellix/DataModel/Controls/IParamViewerConfig.h"
#include "Pellix/DataModel/TICaptureObject.h"

namespace Pellix
{
namespace DataModel
{
namespace Controls
{

class ICurveViewer : public virtual Core::IConstCapture
{
public:
	// The orientation of the graph; the viewer only stores it.
	virtual void SetVertical(bool vertical) = 0;
	virtual bool IsVertical() const = 0;
	virtual IParamViewerConfig& GetXAxisConfig() = 0;
	virtual const IParamViewerConfig& GetXAxisConfig() const = 0;
	virtual IParamViewerConfig& GetYAxisConfig() = 0;
	virtual const IParamViewerConfig& GetYAxisConfig() const = 0;
	virtual const IConstCaptureCurve& GetCurve() const = 0;
	// The position on the Y axis of the curve's value at the X axis position.
	virtual float GetYPosition(float xPosition, bool clamp) const = 0;
	virtual void ResetStepsCount() = 0;
	// The function or any axis mapping changed.
	virtual Core::IEventProvider& GetChangedEvent() const = 0;
	virtual Core::IEventProvider& GetConfigChangedEvent() const = 0;
	virtual Core::IEventProvider& GetZoomChangedEvent() const = 0;
};

} // namespace Controls
} // namespace DataModel
} // namespace Pellix
