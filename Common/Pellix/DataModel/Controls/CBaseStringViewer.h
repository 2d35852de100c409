// The view of one string object, itself a read-only string of the data model: it forwards the text
// and the info and re-fires the string's value-changed. CStringViewer can be reconnected. The
// viewer's gesture is its own and only a control changes it.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/TIConnect.h"
#include "Pellix/DataModel/Objects/IConstStringInfo.h"
#include "Pellix/DataModel/TICaptureObject.h"

namespace Pellix
{
namespace DataModel
{
namespace Controls
{

class CBaseStringViewer : public virtual IConstCaptureString
{
public:
	// The string is not owned; it must outlive the viewer or be replaced first.
	explicit CBaseStringViewer(const IConstCaptureString& string);
	CBaseStringViewer(const CBaseStringViewer&) = delete;
	CBaseStringViewer& operator=(const CBaseStringViewer&) = delete;
	~CBaseStringViewer() override;

	Core::IEventProvider& GetValueChangedEvent() const override { return m_ValueChangedEvent; }
	// The string's own text, valid until the string changes.
	const char* GetValue() const override { return m_String->GetValue(); }
	const IConstObjectInfo& GetObjectInfo() const override { return m_String->GetObjectInfo(); }
	const Objects::IConstStringInfo& GetInfo() const override { return m_String->GetInfo(); }

	Core::IEventProvider& GetCaptureStartedEvent() const override { return m_CaptureStartedEvent; }
	Core::IEventProvider& GetCaptureEndedEvent() const override { return m_CaptureEndedEvent; }
	bool IsCapturing() const override { return m_Capturing; }

	// Moves the listener to the string; fires value-changed when its text differs from the old one's.
	void SetString(const IConstCaptureString& string);

protected:
	bool m_Capturing;
	mutable Core::CEventProvider m_CaptureStartedEvent;
	mutable Core::CEventProvider m_CaptureEndedEvent;

private:
	mutable Core::CEventProvider m_ValueChangedEvent;
	const IConstCaptureString* m_String;
	Core::TCommand<Core::CEventProvider> m_ValueListener;
};

class CStringViewer : public CBaseStringViewer, public virtual Core::TIConnect<IConstCaptureString>
{
public:
	explicit CStringViewer(const IConstCaptureString& string) : CBaseStringViewer(string) {}

	void Connect(IConstCaptureString& string) override { SetString(string); }
};

} // namespace Controls
} // namespace DataModel
} // namespace Pellix
