// An empty cell that only holds a place in its parent's list of cells, so that cells inserted after
// it later land there: never displayed, it takes no room and no spacing, and in a table no column.
#pragma once

#include "Pellix/Layout/CGroupLayoutCell.h"

namespace Pellix
{
namespace Layout
{

class CPlaceMarkerCell : public CGroupLayoutCell
{
public:
	CPlaceMarkerCell() : CGroupLayoutCell(0, 0, 0, 0, 0, kLayoutLayerStack) { SetDisplayed(false); }
};

} // namespace Layout
} // namespace Pellix
