// A SKIN document read through the elements handler as the skin UI factory drives it: the pre-parse
// pass (the MODEL markers and those of the test elements), then the full pass, whose SKIN root builds
// the widgets when it ends (the model's link pass, then the open commands). The test elements stand
// for the SKIN elements and call the handler's shared readers; a test registers them by name with the
// marker of the ids they refer to. The skin UI owns a root cell, the base cell of the document.
#pragma once

#include "Pellix/GUI/CResourcesManager.h"
#include "Pellix/Layout/CGroupLayoutCell.h"
#include "Pellix/SkinEngine/CGUISkinData.h"
#include "Pellix/SkinEngine/CSkinUIElementsHandler.h"

#include "Graphics/TestFonts.h"
#include "SkinEngine/SkinParserFixture.h"
#include "SkinEngine/SkinUI/SkinUIFakes.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace PellixTest
{

// Counts the way-back commands the bindings hand over and keeps the native widgets registered.
class CCountingSkinUI : public Pellix::SkinEngine::CGUISkinData
{
public:
	CCountingSkinUI(Pellix::Core::IMessageLog* log) : CGUISkinData(nullptr, nullptr, log) {}
	void AddDisconnectCommand(Pellix::Core::ICommand* command) override
	{
		++disconnectCommands;
		CGUISkinData::AddDisconnectCommand(command);
	}
	void AddWidget(Pellix::GUI::IChildCreate* widget) override
	{
		widgets.push_back(widget);
		CGUISkinData::AddWidget(widget);
	}
	int disconnectCommands = 0;
	// Every native widget and window registered, in order; the skin UI owns them.
	std::vector<Pellix::GUI::IChildCreate*> widgets;
};

class SkinDocumentFixture : public SkinParserFixture
{
protected:
	typedef Pellix::SkinEngine::CSkinUIElementsHandler CHandler;
	typedef std::function<bool(const Pellix::Containers::IConstNamedAttributes&)> TBegin;

	// The handler's default style is made of the system font: the fonts of the text tests go first.
	SkinDocumentFixture()
	    : m_SkinUI(&m_Log),
	      m_Handler(m_Log, m_Parser, m_SkinUI,
	                (InstallTestFonts(), Pellix::GUI::CResourcesManager::GetInstance()), nullptr),
	      m_Root(new Pellix::Layout::CGroupLayoutCell(0, 0, 0, 0, 0, Pellix::Layout::kLayoutColumn))
	{
		m_SkinUI.AddLayoutCell(m_Root);
		CHandler::CHandlerState state(Pellix::GUI::CResourcesManager::GetInstance().GetFontManager());
		state.m_Cell = m_Root;
		m_Handler.RestoreHandlerState(state);
	}

	// An element of both passes; the marker may be null. Its end handler, when given, runs in the
	// full pass only.
	void AddElement(const char* name, CHandler::TBeginMember marker, TBegin begin,
	                std::function<bool()> end = nullptr)
	{
		m_Elements[name] = SElement{marker, std::move(begin), std::move(end)};
	}

	// Both passes over the document, written as the file of that name in the test's folder; the
	// result is the full pass's, the build included.
	bool Load(const std::string& document, const std::string& file = "main.xml")
	{
		const std::string path = Write(file, document);
		m_Parser.ResetElementHandlers();
		m_Handler.RegisterPreParseHandlers();
		for (const auto& element : m_Elements)
			if (element.second.marker != nullptr)
			{
				CHandler* handler = &m_Handler;
				CHandler::TBeginMember marker = element.second.marker;
				RegisterElement(m_Parser, element.first.c_str(),
				                [handler, marker](const Pellix::Containers::IConstNamedAttributes& attributes)
				                { return (handler->*marker)(attributes); });
			}
		if (!m_Parser.Parse(path.c_str()))
			return false;
		m_Parser.ResetElementHandlers();
		m_Handler.RegisterElementHandlers();
		RegisterElement(
		    m_Parser, "SKIN", [](const Pellix::Containers::IConstNamedAttributes&) { return true; },
		    [this]() { return m_Handler.BuildWidgets(); });
		for (const auto& element : m_Elements)
			RegisterElement(m_Parser, element.first.c_str(), element.second.begin, element.second.end);
		return m_Parser.Parse(path.c_str());
	}

	Pellix::SkinEngine::ISkinModel& Model() { return *m_SkinUI.GetSkinModel(); }
	// The warnings and errors, one per line.
	std::string Problems() const
	{
		std::string text;
		for (int i = 0; i < m_Log.GetMessagesCount(); ++i)
		{
			const auto& message = m_Log.GetMessageAt(i);
			if (message.GetType() < 2)
				text += (text.empty() ? "" : "\n") + std::string(message.GetType() == 0 ? "E " : "W ") +
				        message.GetText();
		}
		return text;
	}

	CCountingSkinUI m_SkinUI;
	CHandler m_Handler;
	Pellix::Layout::CGroupLayoutCell* m_Root;

private:
	struct SElement
	{
		CHandler::TBeginMember marker;
		TBegin begin;
		std::function<bool()> end;
	};
	std::map<std::string, SElement> m_Elements;
};

} // namespace PellixTest
