// What group and table cells share: margins, fixed size and fit flags, internal alignment, the
// content size and the size rule, and the command that lays the group out again when a child's
// options change.
#pragma once

#include "Pellix/Core/Align/EAlign.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/Layout/CLayoutCell.h"
#include "Pellix/Layout/IGroupLayoutCell.h"

namespace Pellix
{
namespace Layout
{

class CBaseGroupLayoutCell : public CLayoutCell, public virtual IGroupLayoutCell
{
public:
	// Fit width and fit height start on, so the fixed size only counts once a fit flag is turned off.
	CBaseGroupLayoutCell(const Core::C2DPoint& fixedSize, int hMargin, int vMargin);

	// Every setter lays out again only when the value changes.
	void SetInternalAlign(int hAlign, int vAlign) override;
	void SetInternalHAlign(int align) override;
	int GetInternalHAlign() const override { return m_InternalHAlign; }
	void SetInternalVAlign(int align) override;
	int GetInternalVAlign() const override { return m_InternalVAlign; }
	void SetFitWidth(bool fit) override;
	// Both fit flags at once; nothing happens only when both already have the value.
	virtual void SetFit(bool fit);
	void SetFitHeight(bool fit) override;
	void SetFixedSize(const Core::C2DPoint& size) override;
	void SetHMargin(int margin) override;
	int GetHMargin() const override { return m_HMargin; }
	void SetVMargin(int margin) override;
	int GetVMargin() const override { return m_VMargin; }

	// Recomputes only when dirty: the content size, with the fixed size on an axis whose fit flag is
	// off.
	void ComputeSize() override;
	// With recompute set, every counted child computes its own size first.
	virtual void ComputeContentSize(bool recompute) = 0;

	bool IsFitWidth() const { return m_FitWidth; }
	bool IsFitHeight() const { return m_FitHeight; }
	const Core::C2DPoint& GetFixedSize() const { return m_FixedSize; }
	const Core::C2DPoint& GetContentSize() const { return m_ContentSize; }

protected:
	// Listens to the options-changed event of every child entry.
	Core::ICommand& GetUpdateCommand() { return m_UpdateCommand; }
	void SetContentSize(const Core::C2DPoint& size) { m_ContentSize = size; }
	// The start of the block of children on one axis: the margin, shifted by the internal alignment
	// when the content does not fill the group. 64 bits: the caller adds positions.
	static int64_t AlignBlock(int64_t origin, int margin, int align, int32_t extent, int32_t content);

private:
	Core::TCommand<CBaseGroupLayoutCell> m_UpdateCommand;
	int m_HMargin;
	int m_VMargin;
	Core::C2DPoint m_FixedSize;
	int m_InternalHAlign = Core::Align::kHAlignLeft;
	int m_InternalVAlign = Core::Align::kVAlignTop;
	bool m_FitWidth = true;
	bool m_FitHeight = true;
	Core::C2DPoint m_ContentSize;
};

} // namespace Layout
} // namespace Pellix
