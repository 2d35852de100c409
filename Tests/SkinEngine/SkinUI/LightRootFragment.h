// SKIN fragments read under a base state, as a collection item continues its skin: a light root and a
// native parent of the test's, a base cell that records each cell inserted into it with the options
// it keeps for it, and fake native hosts for widgets that need one.
#pragma once

#include "Pellix/GUI/ILightWidget.h"
#include "Pellix/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Pellix/Layout/CGroupLayoutCell.h"

#include "SkinEngine/SkinUI/SkinDocumentFixture.h"
#include "Support/SkinUITrace.h"
#include "Support/TestPainter.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace PellixTest
{

class CRecordingCell : public Pellix::Layout::CGroupLayoutCell
{
public:
	struct SInsertion
	{
		Pellix::Layout::ILayoutCell* cell;
		Pellix::Layout::ILayoutOptions* options;
	};

	CRecordingCell() : CGroupLayoutCell(0, 0, 0, 0, 0, Pellix::Layout::kLayoutColumn) {}
	Pellix::Layout::ILayoutOptions* AddCell(Pellix::Layout::ILayoutCell* cell,
	                                        const Pellix::Layout::CLayoutOptions& options,
	                                        int ownership) override
	{
		Pellix::Layout::ILayoutOptions* stored = CGroupLayoutCell::AddCell(cell, options, ownership);
		inserted.push_back(SInsertion{cell, stored});
		return stored;
	}

	std::vector<SInsertion> inserted;
};

class LightRootFragment : public SkinDocumentFixture
{
protected:
	LightRootFragment()
	    : m_LightRoot(new Pellix::GUI::LightWidgets::CGraphicsLightWidget(
	          new CTestPainter(Pellix::Core::C2DPoint(200, 100), true), true)),
	      m_Cell(new CRecordingCell())
	{
		m_SkinUI.AddLayoutCell(m_Cell);
		UseBase(true, true);
		const std::string images = std::string(PELLIX_SOURCE_ROOT) + "/Tests/SkinEngine/SkinUIFixtures/";
		for (const char* name : {"10x10.png", "20x10.png", "30x20.png"})
			std::filesystem::copy_file(images + name, m_Folder.PathOf(name));
	}
	// The registered light widgets leave their parents before the root goes.
	~LightRootFragment() override { m_SkinUI.ClearUI(); }

	// The base state: the recording cell, the light root (or none), the native parent, light mode.
	void UseBase(bool lightParent, bool lightMode)
	{
		CHandler::CHandlerState state(Pellix::GUI::CResourcesManager::GetInstance().GetFontManager());
		state.m_Cell = m_Cell;
		state.m_ParentLightWidget = lightParent ? m_LightRoot.get() : nullptr;
		state.m_ParentWidget = &m_Native;
		state.m_LightMode = lightMode;
		m_Handler.RestoreHandlerState(state);
	}

	// The light children of a widget, bottom to top.
	static std::vector<Pellix::GUI::ILightWidget*> Children(Pellix::GUI::ILightWidget& widget)
	{
		std::vector<Pellix::GUI::ILightWidget*> children;
		std::unique_ptr<Pellix::Containers::I2WaysIterator<Pellix::GUI::ILightWidget>> iterator(
		    widget.CreateChildIterator());
		for (iterator->First(); !iterator->IsEnd(); iterator->Next())
			children.push_back(&iterator->GetCurrent());
		return children;
	}
	std::vector<CFakeLightWidgetHost*>& Hosts() { return m_Hosts.hosts; }

	CFakeLightWidgetHostMaker m_Hosts;
	std::unique_ptr<Pellix::GUI::ILightWidget> m_LightRoot;
	CFakeHostWidget m_Native;
	CRecordingCell* m_Cell;
};

} // namespace PellixTest
