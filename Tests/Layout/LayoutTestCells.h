// Cells for the layout tests: any cell type wrapped so that it counts its size computations and
// arrangements and remembers where it was placed, and a leaf with a fixed natural size (the rule of
// a widget's cell: a group with both fit flags off whose fixed size is the widget's size).
#pragma once

#include "Pellix/Layout/CGroupLayoutCell.h"
#include "Pellix/Layout/CTableLayoutCell.h"

#include <ostream>

namespace Pellix
{
namespace Core
{
// Lets failures print points as (x, y).
inline void PrintTo(const C2DPoint& p, std::ostream* os)
{
	*os << "(" << p.x << ", " << p.y << ")";
}
} // namespace Core
} // namespace Pellix

namespace PellixTest
{

template <class Base> class TCountingCell : public Base
{
public:
	using Base::Base;
	~TCountingCell() override
	{
		if (deleted != nullptr)
			*deleted = true;
	}

	void ComputeSize() override
	{
		++computeCount;
		Base::ComputeSize();
	}
	void ArrangeChildren(const Pellix::Core::C2DPoint& position) override
	{
		++arrangeCount;
		Base::ArrangeChildren(position);
	}
	void Clear() override
	{
		++clearCount;
		Base::Clear();
	}
	void SetLayoutEnabled(bool enabled) override
	{
		parentEnabledFirst = this->GetParent() != nullptr && this->GetParent()->IsLayoutEnabled();
		Base::SetLayoutEnabled(enabled);
	}

	Pellix::Core::C2DPoint Position() const { return this->GetPosition(); }
	void ResetCounts()
	{
		computeCount = 0;
		arrangeCount = 0;
	}

	int computeCount = 0;
	int arrangeCount = 0;
	int clearCount = 0;
	// Whether the parent's layout was already enabled when this cell's was set.
	bool parentEnabledFirst = false;
	bool* deleted = nullptr;
};

typedef TCountingCell<Pellix::Layout::CGroupLayoutCell> CTestGroup;
typedef TCountingCell<Pellix::Layout::CTableLayoutCell> CTestTable;

class CTestLeaf : public CTestGroup
{
public:
	CTestLeaf(int width, int height) : CTestGroup(width, height, 0, 0, 0, Pellix::Layout::kLayoutRow)
	{
		SetFit(false);
	}
};

} // namespace PellixTest
