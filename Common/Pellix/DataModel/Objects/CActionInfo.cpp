/*
 * Holds an action's icon and frees it when owned, on replacement or destruction.
 */
#include "Pellix/DataModel/Objects/CActionInfo.h"

#include "Pellix/Graphics/I2DGraphics.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

CActionInfo::CActionInfo(const char* name, const char* comment, const Graphics::I2DGraphics* icon,
                         int ownership)
    : CObjectInfo(name, comment), m_Icon(icon), m_IconOwnership(ownership)
{
}

CActionInfo::~CActionInfo()
{
	ReleaseIcon();
}

void CActionInfo::SetIcon(const Graphics::I2DGraphics* icon, int ownership)
{
	if (icon != m_Icon)
		ReleaseIcon();
	m_Icon = icon;
	m_IconOwnership = ownership;
}

void CActionInfo::ReleaseIcon()
{
	// The fields are cleared before the delete, so the info never keeps a pointer to a freed icon.
	const Graphics::I2DGraphics* icon = m_Icon;
	// Only ownership 1 frees the icon; any other value leaves it to its holder.
	const bool owned = m_IconOwnership == 1;
	m_Icon = nullptr;
	m_IconOwnership = 0;
	if (owned)
		delete icon;
}

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
