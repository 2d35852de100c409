// A plain editable text with an edit gesture and no info: the texts of text widgets, tooltips and
// settings dialogs. Every SetValue notifies, changed or not; callers that care compare first.
#pragma once

#include "Pellix/Core/CCharString.h"
#include "Pellix/Core/CEventProvider.h"
#include "Pellix/DataModel/TICaptureObject.h"

namespace Pellix
{
namespace DataModel
{

class CCaptureText : public virtual TICaptureValue<const char*>
{
public:
	// Null gives an empty text.
	explicit CCaptureText(const char* text = nullptr);
	CCaptureText(const CCaptureText&) = delete;
	CCaptureText& operator=(const CCaptureText&) = delete;

	Core::IEventProvider& GetValueChangedEvent() const override { return m_ValueChangedEvent; }
	// Never null; valid until the next SetValue.
	const char* GetValue() const override { return m_Text; }
	void SetValue(const char* text) override;

	Core::IEventProvider& GetCaptureStartedEvent() const override { return m_CaptureStartedEvent; }
	Core::IEventProvider& GetCaptureEndedEvent() const override { return m_CaptureEndedEvent; }
	bool IsCapturing() const override { return m_Capturing; }
	void StartCapture() override;
	void StopCapture() override;

private:
	Core::CCharString m_Text;
	mutable Core::CEventProvider m_ValueChangedEvent;
	mutable Core::CEventProvider m_CaptureStartedEvent;
	mutable Core::CEventProvider m_CaptureEndedEvent;
	bool m_Capturing;
};

} // namespace DataModel
} // namespace Pellix
