// How a group arranges its children.
#pragma once

namespace Pellix
{
namespace Layout
{

enum ELayoutType : int
{
	// Side by side, left to right.
	kLayoutRow = 0,
	// One below the other, top to bottom.
	kLayoutColumn = 1,
	// On top of each other, each placed by its own options.
	kLayoutLayerStack = 2
};

} // namespace Layout
} // namespace Pellix
