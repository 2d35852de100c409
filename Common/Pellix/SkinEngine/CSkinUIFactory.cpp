#include "Pellix/SkinEngine/CSkinUIFactory.h"

#include "Pellix/Containers/CNamedAttributes.h"
#include "Pellix/Containers/NamedAttributesFunctions.h"
#include "Pellix/GUI/CResourcesManager.h"
#include "Pellix/GUI/CWidgetLayoutCell.h"
#include "Pellix/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Pellix/Graphics/C2DGraphicsBase.h"
#include "Pellix/Graphics/CImageGraphics.h"
#include "Pellix/SkinEngine/CSkinParser.h"
#include "Pellix/SkinEngine/ElementHandlerRegistration.h"
#include "Pellix/SkinEngine/ISkinUI.h"
#include "Pellix/SkinEngine/ISkinWindow.h"
#include "Pellix/SkinEngine/WindowPropertyPublishers.h"

#include <memory>

namespace Pellix
{
namespace SkinEngine
{

namespace
{
const char* const kRootElement = "SKIN";
// The language version this engine reads.
const char* const kEngineLanguageVersion = "1.8";

const SAttributeKeyword kRefreshPriorities[] = {{"normal", 1}, {"high", 2}};
} // namespace

CSkinUIFactory::CSkinUIFactory(Core::IMessageLog& log, CSkinParser& parser, ISkinWindow& window,
                               GUI::CResourcesManager& resources)
    : m_Log(log), m_Parser(parser), m_PreParsed(false), m_Window(window), m_ExtraRootCell(false),
      m_Handler(log, parser, window.GetSkinUI(), resources, nullptr)
{
	ResetState();
	RegisterRootHandlers();
}

CSkinUIFactory::~CSkinUIFactory()
{
	ResetState();
}

bool CSkinUIFactory::PreParse(const char* path)
{
	m_Parser.ResetElementHandlers();
	m_Parser.SetRootElementName(kRootElement);
	m_Log.AddMessage(2, "Pre-Parsing the model...", 0);
	m_Handler.RegisterPreParseHandlers();
	m_Handler.GetModelFactory().ApplyVariables();
	m_PreParsed = m_Parser.Parse(path);
	return m_PreParsed;
}

bool CSkinUIFactory::Parse(const char* path)
{
	bool ok = m_PreParsed || PreParse(path);
	if (ok)
	{
		m_Log.AddMessage(2, "Parsing the skin...", 0);
		// The pass starts from nothing: what a pass that stopped early left in the handler (stacks,
		// open and link commands) points at a skin UI that may have been cleared since.
		ResetState();
		m_Parser.ResetElementHandlers();
		m_Parser.SetRootElementName(kRootElement);
		RegisterRootHandlers();
		m_Handler.GetModelFactory().ApplyVariables();
		ok = m_Parser.Parse(path);
	}
	if (!ok)
		m_Log.AddMessage(0, "Fatal error: skin parsing failed", 0);
	m_PreParsed = false;
	return ok;
}

void CSkinUIFactory::ResetState()
{
	m_Handler.RestoreHandlerState(
	    CSkinUIElementsHandler::CHandlerState(m_Handler.GetResourcesManager().GetFontManager()));
	m_Handler.Reset();
}

void CSkinUIFactory::RegisterRootHandlers()
{
	RegisterElementBeginHandler(m_Parser, kRootElement, this, &CSkinUIFactory::BeginSkin);
	RegisterElementEndHandler(m_Parser, kRootElement, this, &CSkinUIFactory::EndSkin);
	m_Handler.RegisterElementHandlers();
}

bool CSkinUIFactory::BeginSkin(const Containers::IConstNamedAttributes& attributes)
{
	using Containers::IsAttributeEqual;
	// Every step runs whatever the earlier ones gave: what they push, EndSkin pops.
	bool ok = m_Handler.GetModelFactory().BeginModel(attributes);
	m_Handler.PushStyle(attributes);

	m_Window.SetShowInfo(IsAttributeEqual(attributes, "show_info", "true"));
	const bool showWarnings = !IsAttributeEqual(attributes, "show_warnings", "false");
	m_Window.SetShowWarnings(showWarnings);
	// The reports of collection items built after the load follow the skin's choice too.
	m_Window.GetSkinUI().SetShowWarnings(showWarnings);
	m_Window.SetName(attributes.GetValue("name"));
	m_Window.SetAuthor(attributes.GetValue("author"));
	m_Window.SetComment(attributes.GetValue("comment"));
	m_Window.SetEngineLanguageVersion(kEngineLanguageVersion);
	m_Window.SetLanguageVersion(attributes.GetValue("language_version"));
	if (attributes.GetValue("refresh_priority") != nullptr)
		m_Window.SetRefreshPriority(
		    ReadKeywordAttribute(attributes, "refresh_priority", kRefreshPriorities, 0));

	// The background: an image, else a colour. Its size is free (it may follow the content) only
	// without an image or with a tiled one.
	std::unique_ptr<Graphics::I2DGraphics> background;
	Core::C2DPoint size(0, 0);
	bool freeSize = true;
	{
		Graphics::ISharedImage* loadedImage = nullptr;
		Graphics::ISharedBitmap* loadedMask = nullptr;
		m_Handler.LoadNamedImage(attributes, "background_image", loadedImage, loadedMask);
		const std::unique_ptr<Graphics::ISharedImage> image(loadedImage);
		const std::unique_ptr<Graphics::ISharedBitmap> mask(loadedMask);
		if (image != nullptr)
		{
			std::unique_ptr<Graphics::CImageGraphics> painter(new Graphics::CImageGraphics());
			painter->SetImage(*image, mask.get());
			const bool repeat = IsAttributeEqual(attributes, "repeat", "true");
			if (repeat)
				painter->SetFillMode(1);
			if (IsAttributeEqual(attributes, "stretch", "true"))
				painter->SetFillMode(2);
			if (!repeat)
				size = painter->GetImageSize();
			freeSize = repeat;
			background = std::move(painter);
		}
		else
		{
			std::unique_ptr<Graphics::CColorDrawer> painter(
			    new Graphics::CColorDrawer(Graphics::CColor(0, 0, 0), true));
			painter->SetColor(ReadColor(attributes, "background_color", Graphics::CColor(0, 0, 0)));
			background = std::move(painter);
		}
	}

	const int width = ReadPixelSize(attributes, "width");
	const int height = ReadPixelSize(attributes, "height");
	if (width != -1 || height != -1)
	{
		const Core::C2DPoint current = m_Window.GetSize();
		size = Core::C2DPoint(width != -1 ? width : current.x, height != -1 ? height : current.y);
	}
	const bool fitWidth = width == -1 && freeSize;
	const bool fitHeight = height == -1 && freeSize;

	CSkinUIElementsHandler::CHandlerState root(m_Handler.GetResourcesManager().GetFontManager());
	root.m_LightMode = !IsAttributeEqual(attributes, "light_mode", "false");
	bool built = false;
	GUI::CWidgetLayoutCell* rootCell = nullptr;
	if (!root.m_LightMode || IsAttributeEqual(attributes, "system_widget", "true"))
	{
		// The window paints the background itself and every widget gets a native host of its own.
		m_Window.SetRootWidget(background.release());
		m_ExtraRootCell = false;
		ok = m_Handler.ReadWidgetAttributes(m_Window, attributes) && ok;
		rootCell =
		    m_Handler.MakeNativeWidgetCell(&m_Window, attributes, size, fitWidth, fitHeight, true, built);
		m_Handler.PushParent(&m_Window, nullptr);
	}
	else
	{
		// The background is a light widget hosted in the window, the root of every light widget.
		m_ExtraRootCell = true;
		const Containers::CNamedAttributes none;
		rootCell =
		    m_Handler.MakeNativeWidgetCell(&m_Window, none, Core::C2DPoint(0, 0), true, true, false, built);
		m_Handler.PushParent(&m_Window, nullptr);
		GUI::LightWidgets::CGraphicsLightWidget* rootWidget =
		    new GUI::LightWidgets::CGraphicsLightWidget(background.release(), true);
		ok = m_Handler.AttachWidget(rootWidget, attributes, false, size, fitWidth, fitHeight, true) && ok;
	}
	// The root cell is the skin UI's whatever its publications gave: no later element may reach a cell
	// that nobody keeps. Its layout waits for the whole tree (BuildWidgets).
	ok = ok && built;
	m_Window.GetSkinUI().AddLayoutCell(rootCell);
	rootCell->SetLayoutEnabled(false);
	root.m_Cell = rootCell;
	m_Handler.RestoreHandlerState(root);

	ISkinModel& model = *m_Handler.GetModelFactory().GetModel();
	const ISkinModelExposure& referencedIds = *m_Handler.GetModelFactory().GetReferencedIds();
	float opacity = 1.0f;
	if (CSkinUIElementsHandler::ReadOpacityAttribute(attributes, "window.opacity", opacity))
		m_Window.SetOpacity(opacity);
	ok = PublishWindowOpacity(model, referencedIds, m_Window, &opacity) && ok;
	ok = PublishWindowLoaded(model, referencedIds, m_Window) && ok;
	return ok;
}

bool CSkinUIFactory::EndSkin()
{
	m_Handler.PopParent();
	if (m_ExtraRootCell)
	{
		m_Handler.PopParent();
		m_Handler.PopStyle();
	}
	m_Handler.PopStyle();
	return m_Handler.BuildWidgets();
}

} // namespace SkinEngine
} // namespace Pellix
