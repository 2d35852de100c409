// A row of a table cell, as handed out by the table that owns it.
#pragma once

namespace Pellix
{
namespace Layout
{

class ITableLayoutRow
{
public:
	// Asks the row's table to remove and destroy the row, its owned cells with it.
	virtual void Remove() = 0;
	virtual ~ITableLayoutRow() = default;
};

} // namespace Layout
} // namespace Pellix
