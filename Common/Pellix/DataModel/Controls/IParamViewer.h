// A parameter seen as a normalized position, and the control that also edits it: what knobs,
// sliders, switches and meters hold.
#pragma once

#include "Pellix/Core/ICapture.h"
#include "Pellix/Core/IEnable.h"
#include "Pellix/DataModel/Controls/IParamViewerConfig.h"
#include "Pellix/DataModel/TICaptureObject.h"

namespace Pellix
{
namespace DataModel
{
namespace Controls
{

// The capture operations are the viewer's own gesture, which only a control starts and stops.
class IParamViewer : public virtual Core::IConstCapture, public virtual IParamViewerConfig
{
public:
	virtual const IConstCaptureParam& GetParam() const = 0;
	// Always in [0, 1].
	virtual float GetPosition() const = 0;
	// Mirrors the parameter's gesture, whoever runs it (the host, a link, another control).
	virtual const Core::IConstCapture& GetParamCapture() const = 0;
	virtual Core::IEventProvider& GetPositionChangedEvent() const = 0;
};

class IParamControl : public virtual IParamViewer, public virtual Core::ICapture, public virtual Core::IEnable
{
public:
	// Ignored while disabled.
	virtual void SetPosition(float position) = 0;
	virtual void ResetToDefault() = 0;
	// Start and stop the mirror of the parameter's gesture directly.
	virtual void StartParamCapture() = 0;
	virtual void StopParamCapture() = 0;
	// More positions for precise editing; a count that the type limits refuses fine mode.
	virtual void SetFineMode(bool fine) = 0;
	virtual bool IsFineMode() const = 0;
	// At least 1.
	virtual void SetFineFactor(int factor) = 0;
	virtual int GetFineFactor() const = 0;
	using IParamViewer::GetParam;
	// The same object as the viewed parameter, writable.
	virtual ICaptureParam& GetParam() = 0;
	// Keyboard steps per page.
	virtual float GetFactor() const = 0;
};

} // namespace Controls
} // namespace DataModel
} // namespace Pellix
