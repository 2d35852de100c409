// The info of an action: the name and comment of CObjectInfo with an icon that may be owned.
#pragma once

#include "Pellix/Core/TOwnership.h"
#include "Pellix/DataModel/CObjectInfo.h"
#include "Pellix/DataModel/Objects/IActionInfo.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

class CActionInfo : public CObjectInfo, public virtual IActionInfo
{
public:
	explicit CActionInfo(const char* name = nullptr, const char* comment = nullptr,
	                     const Graphics::I2DGraphics* icon = nullptr, int ownership = 0);
	CActionInfo(const CActionInfo&) = delete;
	CActionInfo& operator=(const CActionInfo&) = delete;
	~CActionInfo() override;

	const Graphics::I2DGraphics* GetIcon() const override { return m_Icon; }
	// Setting the icon already held only changes its ownership: it is never freed before use.
	void SetIcon(const Graphics::I2DGraphics* icon, int ownership) override;

private:
	void ReleaseIcon();

	// Held raw: the icon's class is only known where it is deleted.
	const Graphics::I2DGraphics* m_Icon;
	int m_IconOwnership;
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
