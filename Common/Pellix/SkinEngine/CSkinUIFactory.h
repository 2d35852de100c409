// Loads one skin file into one skin window: the pre-parse pass that only records the ids the skin
// refers to, then the full pass that builds the skin model and every widget through the elements
// handler it owns. The factory itself reads the root element SKIN: the window's information, report
// options, refresh priority, background and opacity, the root widget and the root layout cell, and
// the window parameters "window.opacity" and "window.loaded".
#pragma once

#include "Pellix/Containers/INamedAttributes.h"
#include "Pellix/Core/IMessageLog.h"
#include "Pellix/SkinEngine/CSkinUIElementsHandler.h"

namespace Pellix
{
namespace GUI
{
class CResourcesManager;
}

namespace SkinEngine
{

class CSkinParser;
class ISkinWindow;

class CSkinUIFactory
{
public:
	// Nothing is owned; all must outlive the factory. The handler works on the window's skin UI,
	// which the window must be able to hand out already.
	CSkinUIFactory(Core::IMessageLog& log, CSkinParser& parser, ISkinWindow& window,
	               GUI::CResourcesManager& resources);
	CSkinUIFactory(const CSkinUIFactory&) = delete;
	CSkinUIFactory& operator=(const CSkinUIFactory&) = delete;
	~CSkinUIFactory();

	// The pre-parse pass; remembered when it succeeds.
	bool PreParse(const char* path);
	// The full pass, pre-parsing first unless that was just done. Either way the next Parse
	// pre-parses again. A failure is logged as "Fatal error: skin parsing failed".
	bool Parse(const char* path);
	// The handler back to a default base state, with nothing of the last pass left in it.
	void ResetState();
	// SKIN, then the handler's elements.
	void RegisterRootHandlers();

	bool BeginSkin(const Containers::IConstNamedAttributes& attributes);
	bool EndSkin();

	CSkinUIElementsHandler& GetHandler() { return m_Handler; }

private:
	Core::IMessageLog& m_Log;
	CSkinParser& m_Parser;
	bool m_PreParsed;
	ISkinWindow& m_Window;
	// The SKIN element built the light root: two root cells and two parent entries to pop.
	bool m_ExtraRootCell;
	CSkinUIElementsHandler m_Handler;
};

} // namespace SkinEngine
} // namespace Pellix
