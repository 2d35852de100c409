// How a text is laid out in a box: line mode and alignments.
#pragma once

namespace Pellix
{
namespace Graphics
{

class CTextFormat
{
public:
	enum EFlags
	{
		SingleLine = 1,
		WordBreak = 2
	};
	enum EVAlign
	{
		Top = 0,
		VCenter = 1,
		Bottom = 2
	};
	enum EHAlign
	{
		Left = 0,
		HCenter = 1,
		Right = 2
	};

	CTextFormat() = default;
	CTextFormat(int flagsValue, int vAlign, int hAlign) : flags(flagsValue), vAlignment(vAlign), hAlignment(hAlign) {}

	int flags = 0;
	int vAlignment = Top;
	int hAlignment = Left;
};

} // namespace Graphics
} // namespace Pellix
