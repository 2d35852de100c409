// An unchanging product description; texts are owned copies and stay null when not given, so an
// info built without arguments serves as the empty product information.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/DataModel/Objects/IProductInfo.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

class CProductInfo : public virtual IConstProductInfo
{
public:
	explicit CProductInfo(const char* name = nullptr, const char* version = nullptr,
	                      const char* rightsNotice = nullptr, const char* comment = nullptr);
	CProductInfo(const CProductInfo& other);
	explicit CProductInfo(const IConstProductInfo& other);
	CProductInfo& operator=(const CProductInfo& other);
	~CProductInfo() override;

	const char* GetName() const override { return m_Name; }
	const char* GetComment() const override { return m_Comment; }
	// Never notified: the texts do not change after construction.
	Core::IEventProvider& GetChangedEvent() const override { return m_ChangedEvent; }
	const char* GetVersion() const override { return m_Version; }
	const char* GetRightsNotice() const override { return m_RightsNotice; }

private:
	void Assign(const char* name, const char* version, const char* rightsNotice, const char* comment);
	void Free();

	char* m_Name;
	char* m_Version;
	char* m_RightsNotice;
	char* m_Comment;
	mutable Core::CEventProvider m_ChangedEvent;
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
