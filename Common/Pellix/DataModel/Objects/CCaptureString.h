// String objects: a text published as an observable value with an info and an edit gesture. The
// strings that skins and models declare, placeholder strings and action arguments are of this family.
#pragma once

#include "Pellix/Core/CCharString.h"
#include "Pellix/Core/CEventProvider.h"
#include "Pellix/DataModel/Objects/CStringInfo.h"
#include "Pellix/DataModel/TICaptureObject.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

// Read-only: a fixed text, or the base of an editable or a computed string.
class CConstCaptureString : public virtual TIConstCaptureObject<const char*, IConstStringInfo>
{
public:
	// Null gives an empty text.
	explicit CConstCaptureString(const char* text);
	CConstCaptureString(const CConstCaptureString&) = delete;
	CConstCaptureString& operator=(const CConstCaptureString&) = delete;

	Core::IEventProvider& GetValueChangedEvent() const override { return m_ValueChangedEvent; }
	// Never null; valid until the text is next stored.
	const char* GetValue() const override { return m_Value; }
	const IConstObjectInfo& GetObjectInfo() const override { return m_Info; }
	const CStringInfo& GetInfo() const override { return m_Info; }
	// For the creator, who fills the description before setting the value.
	CStringInfo& GetInfo() { return m_Info; }

	Core::IEventProvider& GetCaptureStartedEvent() const override { return m_CaptureStartedEvent; }
	Core::IEventProvider& GetCaptureEndedEvent() const override { return m_CaptureEndedEvent; }
	bool IsCapturing() const override { return m_Capturing; }

protected:
	CStringInfo m_Info;
	Core::CCharString m_Value;
	mutable Core::CEventProvider m_ValueChangedEvent;
	mutable Core::CEventProvider m_CaptureStartedEvent;
	mutable Core::CEventProvider m_CaptureEndedEvent;
	bool m_Capturing;
};

// Notifies only when the text really changes; every stored text goes through StoreValue.
class CCaptureString : public CConstCaptureString,
                       public virtual TICaptureObject<const char*, IConstStringInfo>
{
public:
	CCaptureString();

	// Null counts as "". An equal text is neither stored nor notified.
	void SetValue(const char* text) override;
	void StartCapture() override;
	void StopCapture() override;

protected:
	// Stores without notifying; overrides react to each new text and store it through this one.
	virtual void StoreValue(const char* text);
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
