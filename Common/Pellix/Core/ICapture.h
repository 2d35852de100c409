// The edit gesture: the span between StartCapture and StopCapture while a user drags a control.
// Implementations fire capture-started only when a capture really starts and capture-ended only when
// one really ends: a second StartCapture or a StopCapture without a capture does nothing.
#pragma once

#include "Pellix/Core/IEventProvider.h"

namespace Pellix
{
namespace Core
{

class IConstCapture
{
public:
	virtual IEventProvider& GetCaptureStartedEvent() const = 0;
	virtual IEventProvider& GetCaptureEndedEvent() const = 0;
	virtual bool IsCapturing() const = 0;
	virtual ~IConstCapture() = default;
};

class ICapture : public virtual IConstCapture
{
public:
	virtual void StartCapture() = 0;
	virtual void StopCapture() = 0;
};

} // namespace Core
} // namespace Pellix
