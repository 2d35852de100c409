// Describes children of groups and tables in one line each, so that a test case is a row of a table:
// Child(30, 10).Flex(1).Hidden().
#pragma once

#include "LayoutTestCells.h"

#include <climits>
#include <memory>
#include <vector>

namespace PellixTest
{

class Child
{
public:
	Child(int width, int height) : width(width), height(height) {}

	Child& HAlign(int align)
	{
		hAlign = align;
		return *this;
	}
	Child& VAlign(int align)
	{
		vAlign = align;
		return *this;
	}
	Child& HPos(int position)
	{
		hPos = position;
		return *this;
	}
	Child& VPos(int position)
	{
		vPos = position;
		return *this;
	}
	Child& Width(float fraction)
	{
		relativeWidth = fraction;
		return *this;
	}
	Child& Height(float fraction)
	{
		relativeHeight = fraction;
		return *this;
	}
	Child& Flex(float share)
	{
		flex = share;
		return *this;
	}
	Child& Hidden()
	{
		hidden = true;
		return *this;
	}

	Pellix::Layout::CLayoutOptions MakeOptions() const
	{
		Pellix::Layout::CLayoutOptions options;
		if (hAlign >= 0)
			options.SetHAlign(hAlign);
		if (vAlign >= 0)
			options.SetVAlign(vAlign);
		if (hPos != kUnset)
			options.SetHPosition(hPos);
		if (vPos != kUnset)
			options.SetVPosition(vPos);
		options.SetWidth(relativeWidth);
		options.SetHeight(relativeHeight);
		options.SetFlex(flex);
		return options;
	}

	// Adds a new owned leaf of this size and these options; returns the leaf.
	CTestLeaf* AddTo(Pellix::Layout::IGroupLayoutCell& group) const
	{
		auto* leaf = new CTestLeaf(width, height);
		group.AddCell(leaf, MakeOptions(), 1);
		if (hidden)
			leaf->SetDisplayed(false);
		return leaf;
	}

	static const int kUnset = INT_MIN;

	int width;
	int height;
	int hAlign = -1;
	int vAlign = -1;
	int hPos = kUnset;
	int vPos = kUnset;
	float relativeWidth = -1.0f;
	float relativeHeight = -1.0f;
	float flex = 0.0f;
	bool hidden = false;
};

} // namespace PellixTest
