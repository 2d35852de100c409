// The native widget for content the application draws itself (the skin window is one).
#pragma once

#include "Platform/Pellix/GUI/CWidget.h"

namespace Pellix
{
namespace GUI
{

class CCustomWidget : public CWidget
{
public:
	// The flag is kept for the creation; this platform makes the same plain view either way.
	explicit CCustomWidget(bool creationFlag = false) : m_CreationFlag(creationFlag) {}
	~CCustomWidget() override = default;

	// A plain "CWidget" view in the parent widget's view.
	bool CreateNative(IWidget* parent) override;
	bool GetCreationFlag() const { return m_CreationFlag; }

private:
	bool m_CreationFlag;
};

} // namespace GUI
} // namespace Pellix
