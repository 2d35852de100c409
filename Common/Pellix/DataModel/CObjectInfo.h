// A plain name-and-comment info; the base of the action, string and audio input/output infos.
// Null texts read as "" here, and every setter notifies, also when the text is unchanged.
#pragma once

#include "Pellix/Core/CCharString.h"
#include "Pellix/Core/CEventProvider.h"
#include "Pellix/DataModel/IObjectInfo.h"

namespace Pellix
{
namespace DataModel
{

class CObjectInfo : public virtual IObjectInfo
{
public:
	explicit CObjectInfo(const char* name = nullptr, const char* comment = nullptr);
	// A copy has its own, empty changed event.
	CObjectInfo(const CObjectInfo& other);
	CObjectInfo& operator=(const CObjectInfo& other);

	const char* GetName() const override { return m_Name; }
	const char* GetComment() const override { return m_Comment; }
	Core::IEventProvider& GetChangedEvent() const override { return m_ChangedEvent; }

	void SetName(const char* name) override;
	void SetComment(const char* comment) override;
	// Fires the changed event once, however many texts changed.
	virtual void CopyFrom(const IConstObjectInfo& other);

protected:
	// For derived infos that copy more fields and notify once themselves.
	void CopyTextsFrom(const IConstObjectInfo& other);
	void NotifyChanged() { m_ChangedEvent.Notify(); }

private:
	mutable Core::CEventProvider m_ChangedEvent;
	Core::CCharString m_Name;
	Core::CCharString m_Comment;
};

} // namespace DataModel
} // namespace Pellix
