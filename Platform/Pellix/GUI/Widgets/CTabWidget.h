// A native tab view with one child widget per tab. It remembers the index of the selected tab, which
// the settings dialog saves and restores: every selection the tab view reports (by the user or by
// code) is stored, and a selection asked for before the tab exists is applied once it does.
#pragma once

#include "Pellix/Core/ICommand.h"
#include "Platform/Pellix/GUI/CWidget.h"

namespace Pellix
{
namespace GUI
{
namespace Widgets
{

class CTabWidget : public CWidget
{
public:
	CTabWidget();
	// Takes the delegate off the tab view before letting it go; the child widgets are not touched.
	~CTabWidget() override;
	CTabWidget(const CTabWidget&) = delete;
	CTabWidget& operator=(const CTabWidget&) = delete;

	// A child not created yet is created in the tab widget; it shows at (0, 0) of its tab. The first
	// tab is selected.
	void AddTab(CWidget* child, const char* label);
	// Recorded; applied when the tab exists (a negative index only records).
	void SelectTab(int index);
	// The tab view's selection when it has one, else the index last recorded (-1 when never set).
	int GetSelectedTab();
	// Reports no selection and keeps the recorded index.
	void RemoveAllTabs();

	bool CreateNative(IWidget* parent) override;

private:
	void OnTabSelected(int index) { m_SelectedTab = index; }
	id GetTabView() const;

	int m_SelectedTab = -1;
	id m_Delegate = nullptr;
	Core::TArgCommand<CTabWidget, int> m_TabSelectedCommand;
};

} // namespace Widgets
} // namespace GUI
} // namespace Pellix
