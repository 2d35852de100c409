// A surface seen against three parameter-like axes: surface plots sample it through the viewer and
// redraw on its events. The capture operations repeat the surface's gesture.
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

class ISurfaceViewer : public virtual Core::IConstCapture
{
public:
	virtual IParamViewerConfig& GetXAxisConfig() = 0;
	virtual const IParamViewerConfig& GetXAxisConfig() const = 0;
	virtual IParamViewerConfig& GetYAxisConfig() = 0;
	virtual const IParamViewerConfig& GetYAxisConfig() const = 0;
	virtual IParamViewerConfig& GetZAxisConfig() = 0;
	virtual const IParamViewerConfig& GetZAxisConfig() const = 0;
	// The position on the Z axis of the surface's value at the X and Y axis positions.
	virtual float GetZPosition(float xPosition, float yPosition, bool clamp) const = 0;
	virtual void ResetStepsCount() = 0;
	// The function or any axis mapping changed.
	virtual Core::IEventProvider& GetChangedEvent() const = 0;
	virtual Core::IEventProvider& GetConfigChangedEvent() const = 0;
	virtual Core::IEventProvider& GetZoomChangedEvent() const = 0;
	virtual const IConstCaptureSurface& GetSurface() const = 0;
};

} // namespace Controls
} // namespace DataModel
} // namespace Pellix
