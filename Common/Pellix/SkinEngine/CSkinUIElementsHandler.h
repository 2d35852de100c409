// The reader of the SKIN language's GUI elements: its members are the element handlers the skin parser
// calls, and they share its stacks (layout cells, tables, parent widgets, 3-D parents, inherited fonts
// and text colours), the open commands that create native views once the skin is built and connected,
// and the embedded model factory that reads the MODEL elements of the same file. The skin UI factory
// keeps one for a skin; every collection item gets a short-lived one of its own.
#pragma once

#include "Pellix/Containers/INamedAttributes.h"
#include "Pellix/Core/C2DRectangle.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/IMessageLog.h"
#include "Pellix/Core/TDynamicVector.h"
#include "Pellix/Core/TIConnect.h"
#include "Pellix/DataModel/Objects/IAction.h"
#include "Pellix/DataModel/TICaptureObject.h"
#include "Pellix/Graphics/CColor.h"
#include "Pellix/Graphics/CFont.h"
#include "Pellix/SkinEngine/AttributeReaders.h"
#include "Pellix/SkinEngine/CSkinModelFactory.h"
#include "Pellix/SkinEngine/CSkinWidgetOpenList.h"
#include "Pellix/SkinEngine/ISkinWidgetOpenList.h"
#include "Pellix/SkinEngine/LoadStateImage.h"
#include "Pellix/SkinEngine/PropertyPublisher.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Pellix
{
namespace DataModel
{
namespace Controls
{
class CParamControl;
class CParamViewerConfig;
class ICurveViewer;
class IParamViewer;
class IParamViewerConfig;
class ISurfaceViewer;
} // namespace Controls
namespace GUIWidgets
{
class CDropDownListButtonAction;
class CGUICurveRuler;
class CParamKnobGraphics;
class CPushableImageWidgetGraphics;
class CPushableWidgetState;
} // namespace GUIWidgets
} // namespace DataModel

namespace GUI
{
class CCursor;
class CLightWidgetLayoutCell;
class CResourcesManager;
class CWidgetLayoutCell;
class ICreatableWidget;
class ILightWidget;
class ILightWidgetHost;
class IWidget;
class IWidgetBase;
namespace Widgets
{
class CTextEditBoxBase;
class CTooltipBase;
} // namespace Widgets
namespace OpenGL
{
class I3DObject;
}
} // namespace GUI

namespace Graphics
{
class CFontManager;
class CSkinPixelBudget;
class CTextDrawer;
class IFontDescription;
class ISharedBitmap;
class ISharedImage;
} // namespace Graphics

namespace Layout
{
class CGroupLayoutCell;
class CTableLayoutCell;
class IGroupLayoutCell;
class ILayoutCell;
class ILayoutOptions;
class ITableLayoutRow;
} // namespace Layout

namespace SkinEngine
{

class CSkinParser;
class CSkinUICollectionItemFactory;
class ISkinUI;

class CSkinUIElementsHandler : public ISkinWidgetOpenList
{
public:
	typedef Containers::IConstNamedAttributes IAttributes;
	// An image attribute named by parts joined without separator ("image" + "_hover").
	typedef Core::TDynamicVector<const char*> TNameParts;
	typedef bool (CSkinUIElementsHandler::*TBeginMember)(const IAttributes&);
	typedef bool (CSkinUIElementsHandler::*TEndMember)();
	// One GUI element: its name, the handler of the pre-parse pass (which only marks the ids the
	// element refers to) and the begin and end handlers of the full pass; null where it has none.
	struct SElementHandlers
	{
		const char* name;
		TBeginMember preParse;
		TBeginMember begin;
		TEndMember end;
	};

	// Where the next element goes when the stacks are empty: the base state of a skin (its root) or of
	// a collection item (where the item continues the enclosing skin). Copies share nothing but the
	// objects they point at; the font is copied.
	class CHandlerState
	{
	public:
		// No cell, table, widget or 3-D parent; the default font at weight 400 without underline;
		// black text; light mode.
		explicit CHandlerState(Graphics::CFontManager& fonts);
		CHandlerState(const CHandlerState& other);
		CHandlerState& operator=(const CHandlerState& other);

		// Forgets every cell, row, widget and 3-D parent; the style stays.
		void ForgetObjects();

		Layout::IGroupLayoutCell* m_Cell = nullptr;
		// Where the next cell goes inside m_Cell.
		Layout::ILayoutCell* m_InsertionCell = nullptr;
		Layout::CTableLayoutCell* m_Table = nullptr;
		// The row of m_Table that takes the next cells.
		Layout::ITableLayoutRow* m_TableRow = nullptr;
		GUI::IWidget* m_ParentWidget = nullptr;
		GUI::ILightWidget* m_ParentLightWidget = nullptr;
		GUI::IWidget* m_PreviousSibling = nullptr;
		GUI::OpenGL::I3DObject* m_3DParent = nullptr;
		Graphics::CSharedFont m_Font;
		Graphics::CColor m_TextColor;
		bool m_LightMode = true;
	};

	// Nothing is owned; all must outlive the handler. With a parent skin UI (a collection item's
	// handler) the model objects go to the parent's skin model. Registers the full-pass handlers.
	CSkinUIElementsHandler(Core::IMessageLog& log, CSkinParser& parser, ISkinUI& skinUI,
	                       GUI::CResourcesManager& resources, ISkinUI* parentSkinUI);
	CSkinUIElementsHandler(const CSkinUIElementsHandler&) = delete;
	CSkinUIElementsHandler& operator=(const CSkinUIElementsHandler&) = delete;
	// Resets. The handlers stay with the parser, which must not run them any more.
	~CSkinUIElementsHandler() override;

	CSkinParser& GetParser() const { return m_Parser; }
	Core::IMessageLog& GetMessageLog() const { return m_Log; }
	GUI::CResourcesManager& GetResourcesManager() const { return m_Resources; }
	CSkinModelFactory& GetModelFactory() { return m_ModelFactory; }
	ISkinUI& GetSkinUI() const { return m_SkinUI; }
	ISkinUI* GetParentSkinUI() const { return m_ParentSkinUI; }
	// The warnings about files and views this handler was the first of its skin's load to give: a
	// collection item's report carries them, while its other warnings stay in its own log.
	const std::vector<std::string>& GetFirstWarnings() const { return m_FirstWarnings; }

	// The GUI elements with their handlers, in registration order.
	static const std::vector<SElementHandlers>& GetElementHandlers();
	// The MODEL elements, then the GUI elements, whose "COLLECTION" and "FOREACH" replace the
	// model's. An element without a begin handler is left unregistered, its end included.
	void RegisterElementHandlers();
	// The MODEL elements' pre-parse handlers ("COLLECTION" and "FOREACH" are the model's), then the
	// markers of the GUI elements that refer to ids.
	void RegisterPreParseHandlers();

	// Where new open commands go: null means this handler.
	void SetOpenList(ISkinWidgetOpenList* list) { m_OpenList = list != nullptr ? list : this; }
	// The skin's own handler (true) switches the root layout on when it builds; a collection item's
	// leaves the enclosing layout to its collection.
	void SetTopLevel(bool topLevel) { m_TopLevel = topLevel; }

	// ISkinWidgetOpenList: the commands wait here until BuildWidgets.
	void AddOpenCommand(GUI::IChildCreate* key, Core::ICommand* command) override;
	void RemoveOpenCommand(GUI::IChildCreate* key) override;
	// Queue the opening of a tooltip window or of a native widget in the current parent (the light
	// parent when there is one, else the native one), keyed by the object; nothing is queued without
	// a parent. A widget is stacked just above the previous sibling when it opens.
	void AddOpenWindowCommand(GUI::IChildCreate* window);
	void AddOpenWidgetCommand(GUI::ICreatableWidget* widget);

	// Stacks. A pop of an empty stack does nothing.
	// The inherited font copied with the element's font attributes applied, and the text colour of
	// "text_color" (default: the inherited one).
	void PushStyle(const IAttributes& attributes);
	// Font, text colour, then cell.
	void PopStyle();
	void PushCell(Layout::IGroupLayoutCell* cell);
	void PushTable(Layout::CTableLayoutCell* table);
	void PopTable();
	// Either may be null.
	void PushParent(GUI::IWidget* widget, GUI::ILightWidget* lightWidget);
	// The popped entry's native widget becomes the previous sibling (the base state's when the stack
	// is empty).
	void PopParent();
	void Push3DParent(GUI::OpenGL::I3DObject* parent);
	void Pop3DParent();
	// True while any stack holds an entry.
	bool HasOpenElements() const;

	// The tops of the stacks, or the base state's values when a stack is empty.
	Layout::IGroupLayoutCell* GetCurrentCell() const;
	Layout::CTableLayoutCell* GetCurrentTable() const;
	GUI::IWidget* GetParentWidget() const;
	GUI::ILightWidget* GetParentLightWidget() const;
	GUI::OpenGL::I3DObject* GetCurrent3DParent() const;
	Graphics::CSharedFont& GetCurrentFont();
	Graphics::CColor GetCurrentTextColor() const;
	GUI::IWidget* GetPreviousSibling() const { return m_PreviousSibling; }
	bool IsLightMode() const { return m_BaseState.m_LightMode; }

	// Shared end handlers: a widget element's (parent, then style) and a 3-D object's.
	bool EndWidget();
	bool EndElementGeneric();

	// The base state with the current insertion points and previous sibling: where an item that
	// follows this one starts.
	void GetHandlerState(CHandlerState& state) const;
	// The state at the current position of the parse: where a collection's first item starts.
	void CaptureHandlerState(CHandlerState& state) const;
	// Makes the state the base state and moves the base cell's and table's insertion points to its.
	void RestoreHandlerState(const CHandlerState& state);
	// The model set-up of a collection item; the item takes the enclosing skin's refresh priority.
	bool BeginItemModel(const IAttributes& attributes);

	// The item factories of the collections read by this handler: they queue into its open list until
	// BuildWidgets takes it back from them. Not owned.
	void AddItemFactory(ISkinWidgetOpenListUser* factory);

	// The last step of a skin or of a collection item: the model's link passes, the base cell's layout
	// switched on (top level) or off, the open commands run in the order queued (whatever the link
	// passes gave), the item factories detached. The result is the link passes'.
	bool BuildWidgets();
	// Drops everything of the pass: the open commands unrun, every stack, the model factory's pending
	// work, the item factories, and every cell, row and widget the base state points at, which the
	// skin UI may have released.
	void Reset();

	// Style attributes --------------------------------------------------------------------------------
	// The font attributes applied to the font in order; relative sizes are taken from the values the
	// font holds when each attribute is read. Heights and widths stay within [0, 4096].
	void ReadFontAttributes(Graphics::IFontDescription& font, const IAttributes& attributes);
	// The current font and text colour, a transparent background, and the layout of "multiline",
	// "word_break", "text_h_align" and "text_v_align" (single line, centred both ways by default).
	bool ReadTextFormat(Graphics::CTextDrawer& drawer, const IAttributes& attributes);
	// "cursor": a "system::" name or a cursor file beside the skin. Null (and a warning for a name or
	// file that gives none) leaves the widget's default cursor.
	std::unique_ptr<GUI::CCursor> LoadCursorAttribute(const IAttributes& attributes);

	static TNameParts MakeNameParts(std::initializer_list<const char*> parts);
	// The image of the attribute named by the parts, falling back to files derived from shorter
	// names, with its mask file as alpha and its hit mask: a mouse mask file, else the image's own
	// alpha when it has some. Both references (either may be null) are the caller's. The result tells
	// whether the image carries alpha.
	bool LoadImageAttribute(const IAttributes& attributes, const TNameParts& parts,
	                        Graphics::ISharedImage*& image, Graphics::ISharedBitmap*& hitMask);
	bool LoadNamedImage(const IAttributes& attributes, const char* name, Graphics::ISharedImage*& image,
	                    Graphics::ISharedBitmap*& hitMask);
	// The image of the parts installed at the index of the painter's image set; false when there is
	// none.
	template <class ImageSet>
	bool LoadStateImage(ImageSet& images, const IAttributes& attributes, const TNameParts& parts, int index)
	{
		return SkinEngine::LoadStateImage(
		    images,
		    [this](const IAttributes& a, const TNameParts& p, Graphics::ISharedImage*& image,
		           Graphics::ISharedBitmap*& hitMask) { return LoadImageAttribute(a, p, image, hitMask); },
		    attributes, parts, index);
	}
	// The five looks of a pressable image widget from "image" and its "_disabled", "_hover",
	// "_focus" and "_pushed" forms (a look without its own image shows the plain one), then the
	// painter sized to the largest.
	bool LoadPushableStateImages(DataModel::GUIWidgets::CPushableImageWidgetGraphics& painter,
	                             const IAttributes& attributes);
	// The same five looks as film strips, then the painter sized to one frame of the largest.
	void LoadLookStrips(DataModel::GUIWidgets::CParamKnobGraphics& painter, const IAttributes& attributes);

	// Bindings by id ------------------------------------------------------------------------------------
	// The widget stays on the skin model's placeholder and is connected to the object the attribute
	// names in the link pass, which fails for an unknown id or an object of another kind; the way
	// back to the placeholder goes to the skin UI. Without the attribute nothing is queued and a
	// warning names the element and the attribute. The prefix (null: none) goes before the name.
	// "action", else "action_id".
	void ConnectActionId(Core::TIConnect<DataModel::Objects::IConstAction>& target,
	                     const IAttributes& attributes);
	void ConnectSurfaceId(Core::TIConnect<DataModel::IConstCaptureSurface>& target,
	                      const IAttributes& attributes);
	void ConnectParamId(Core::TIConnect<DataModel::IConstCaptureParam>& target,
	                    const IAttributes& attributes);
	void ConnectWritableParamId(Core::TIConnect<DataModel::ICaptureParam>& target,
	                            const IAttributes& attributes, const char* prefix);
	// The configuration follows the named parameter information.
	void ConnectParamInfoId(DataModel::Controls::CParamViewerConfig& target, const IAttributes& attributes,
	                        const char* prefix);
	void ConnectStringId(Core::TIConnect<DataModel::ICaptureString>& target, const IAttributes& attributes,
	                     const char* prefix);
	void ConnectConstStringId(Core::TIConnect<DataModel::IConstCaptureString>& target,
	                          const IAttributes& attributes, const char* prefix);
	void ConnectCurveId(Core::TIConnect<DataModel::IConstCaptureCurve>& target, const IAttributes& attributes,
	                    const char* prefix);

	// Published parameters ------------------------------------------------------------------------------
	// Where the element publishes: its "id" in the skin model, for the ids the skin refers to.
	SPublication GetPublication(const IAttributes& attributes, const char* prefix = nullptr) const;
	// Each publishes its properties in the order given, each only when the skin refers to it, and
	// stops at the first registration the skin model refuses, with false. Without an "id" nothing is
	// published and the result is true.
	// id.mouse_over, id.focus, id.opacity.
	bool PublishWidgetState(GUI::IWidgetBase& widget, const IAttributes& attributes);
	// id.pushed.
	bool PublishPushedState(DataModel::GUIWidgets::CPushableWidgetState& state,
	                        const IAttributes& attributes);
	// The parent's copy of a cell's placement: id.h_align, id.v_align, id.flex.
	bool PublishLayoutOptions(Layout::ILayoutOptions& options, const IAttributes& attributes);
	// id.h_margin, id.v_margin, id.internal_h_align, id.internal_v_align, id.display.
	bool PublishGroupCellOptions(Layout::IGroupLayoutCell& cell, const IAttributes& attributes);
	// id.layout_type, id.spacing.
	bool PublishGroupCellLayout(Layout::CGroupLayoutCell& cell, const IAttributes& attributes);
	// id.visible of the widget a cell holds.
	bool PublishWidgetVisible(GUI::CLightWidgetLayoutCell& cell, const IAttributes& attributes);
	bool PublishWidgetVisible(GUI::CWidgetLayoutCell& cell, const IAttributes& attributes);

	// Widget attachment ---------------------------------------------------------------------------------
	// Hosts the new light widget (taken over) in the current light parent, or in a native host of its
	// own when there is no light parent, light mode is off or "system_widget" is "true"; reads the
	// common widget attributes, builds the widget's cell with the size and flags, and makes the widget
	// the parent of the nested elements. The widget is mouse sensitive by default only with
	// mouseSensitive set. Whatever the result, one cell and one parent entry are pushed (EndWidget pops
	// them) and the widget stays where it got.
	bool AttachWidget(GUI::ILightWidget* widget, const IAttributes& attributes, bool mouseSensitive,
	                  const Core::C2DPoint& size, bool fitWidth, bool fitHeight, bool useFixedSize);
	// "cursor", "visible", "auto_focus", the buffering attributes, "enabled" and "opacity" of a native
	// widget, then its published state; false when a publication is refused.
	bool ReadWidgetAttributes(GUI::IWidget& widget, const IAttributes& attributes);
	// The same for a light widget, whose buffering is "buffered", else "anti_flicker".
	bool ReadLightWidgetAttributes(GUI::ILightWidget& widget, const IAttributes& attributes);
	// The native half of AttachWidget: the host's cell, its opening in the current parent, and the host
	// and its root as the parent of the nested elements.
	bool AttachAdapter(GUI::ILightWidgetHost* adapter, const IAttributes& attributes,
	                   const Core::C2DPoint& size, bool fitWidth, bool fitHeight, bool useFixedSize);
	// A native widget that needs no host (taken over by the skin UI); its caller reads its attributes.
	bool AttachNativeWidget(GUI::ICreatableWidget* widget, const IAttributes& attributes,
	                        const Core::C2DPoint& size, bool fitWidth, bool fitHeight, bool useFixedSize);
	// "opacity" and "window.opacity": a number, or a number with "%" anywhere as a percentage, in
	// [0, 1] (no number: 1). False, with nothing read, when the attribute is absent or empty.
	static bool ReadOpacityAttribute(const IAttributes& attributes, const char* name, float& opacity);

	// Layout elements ------------------------------------------------------------------------------------
	// Sizes, margins and positions are read with the bounds of AttributeReaders.h.
	// "layout_type": "row" 0, "layer_stack" 2, anything else a column.
	static int ReadLayoutType(const IAttributes& attributes);
	// The widget cells: the cell bound to the widget, inserted into the current cell and pushed; null
	// when a reading or a publication failed (the cell then stays where it got).
	GUI::CLightWidgetLayoutCell* BuildLightWidgetCell(GUI::ILightWidget* widget,
	                                                  const IAttributes& attributes,
	                                                  const Core::C2DPoint& size, bool fitWidth,
	                                                  bool fitHeight, bool useFixedSize);
	GUI::CWidgetLayoutCell* BuildNativeWidgetCell(GUI::IWidget* widget, const IAttributes& attributes,
	                                              const Core::C2DPoint& size, bool fitWidth, bool fitHeight,
	                                              bool useFixedSize);
	// As above, but the cell is handed out whatever happened; ok tells.
	GUI::CWidgetLayoutCell* MakeNativeWidgetCell(GUI::IWidget* widget, const IAttributes& attributes,
	                                             const Core::C2DPoint& size, bool fitWidth, bool fitHeight,
	                                             bool useFixedSize, bool& ok);
	// Adds the cell (taken over) to the current cell and reads its layout options on the parent's copy;
	// the cell is pushed in any case. A cell that no parent took is kept by the skin UI.
	bool InsertCell(Layout::IGroupLayoutCell* cell, const IAttributes& attributes);
	// The placement options, then id.h_align, id.v_align, id.flex; true for null options.
	bool ReadLayoutOptions(Layout::ILayoutOptions* options, const IAttributes& attributes);
	// Internal alignment (centre unless given), display, then the group's published options.
	bool ReadGroupCellOptions(Layout::IGroupLayoutCell& cell, const IAttributes& attributes);
	// ReadGroupCellOptions, then id.layout_type and id.spacing.
	bool ReadGroupCellAttributes(Layout::CGroupLayoutCell& cell, const IAttributes& attributes);
	bool BeginGroupCell(const IAttributes& attributes, int layoutType);
	bool BeginColumn(const IAttributes& attributes);
	bool BeginRow(const IAttributes& attributes);
	bool BeginCell(const IAttributes& attributes);
	bool BeginLayerStack(const IAttributes& attributes);
	bool BeginTable(const IAttributes& attributes);
	bool BeginTableRow(const IAttributes& attributes);
	bool EndColumn();
	bool EndRow();
	bool EndCell();
	bool EndLayerStack();
	bool EndTable();
	bool EndTableRow();

	// Image and button elements --------------------------------------------------------------------------
	bool BeginImage(const IAttributes& attributes);
	bool BeginImageGroupBox(const IAttributes& attributes);
	bool BeginImageActionButton(const IAttributes& attributes);
	bool BeginInvisibleActionButton(const IAttributes& attributes);

	// Parameter viewers and controls ----------------------------------------------------------------------
	// Counts a skin may give, each held to what the widgets can take: a positions count of -1 (continuous)
	// to a million, a fine ratio of 1 to 1000 and 1 to 32767 frames per film strip.
	static const int kMaxPositionsCount = 1000000;
	static const int kMaxFineRatio = 1000;
	static const int kMaxImagesCount = 32767;
	static int ReadPositionsCount(const IAttributes& attributes, const char* name, int defaultValue);
	static int ReadImagesCount(const IAttributes& attributes);
	// The prefix + "positions_count", "response_curve", "reverse", "zoom", "offset", "zoom_positions" and
	// "scale" of one configuration, then id.Ppositions_count, id.Pzoom (up to "max_zoom") and
	// id.Poffset, each attempted; false when a publication was refused.
	bool ReadViewerConfig(DataModel::Controls::IParamViewerConfig& config, const IAttributes& attributes,
	                      const char* prefix);
	// The x and y axes with the prefix followed by "x_" and "y_", "orientation", then
	// id.Porientation.
	bool ReadCurveViewerConfig(DataModel::Controls::ICurveViewer& viewer, const IAttributes& attributes,
	                           const char* prefix);
	// The x, y and z axes with the prefix followed by "x_", "y_" and "z_".
	bool ReadSurfaceViewerConfig(DataModel::Controls::ISurfaceViewer& viewer, const IAttributes& attributes,
	                             const char* prefix);
	// The configuration without prefix, then the read-only id.value of the viewer's position.
	bool ReadParamViewerAttributes(DataModel::Controls::IParamViewer& viewer, const IAttributes& attributes);
	// The configuration, prefix + "fine_ratio" (10 by default) and id.Pvalue of the control's position;
	// the control becomes a capture source of the skin UI.
	bool ReadParamControlAttributes(DataModel::Controls::CParamControl& control, const IAttributes& attributes,
	                                const char* prefix);
	bool BeginImageParamKnob(const IAttributes& attributes);
	bool BeginImageParamSlider(const IAttributes& attributes);
	bool BeginImageParamButton(const IAttributes& attributes);
	bool BeginInvisibleParamButton(const IAttributes& attributes);
	bool BeginImageParamToggleSwitch(const IAttributes& attributes);
	bool BeginInvisibleParamToggleSwitch(const IAttributes& attributes);
	// The menu's control attributes, the entries' value format ("value_format", "content",
	// "value_suffix", "significant_digits") and its binding.
	bool ReadParamMenuAttributes(DataModel::GUIWidgets::CDropDownListButtonAction& menu,
	                             const IAttributes& attributes);
	bool BeginImageParamMenuButton(const IAttributes& attributes);
	bool BeginInvisibleParamMenuButton(const IAttributes& attributes);
	bool BeginImageParamMeter(const IAttributes& attributes);
	bool BeginImageParamLinearMeter(const IAttributes& attributes);

	// Text elements ---------------------------------------------------------------------------------------
	// The size of a text element from "width" and "height" (-1: follow the text): an automatic width
	// never breaks lines; the text is measured within the given width, and the drawer keeps following
	// its text along the automatic sides.
	static Core::C2DPoint SizeText(Graphics::CTextDrawer& drawer, const IAttributes& attributes);
	bool BeginText(const IAttributes& attributes);
	bool BeginTextField(const IAttributes& attributes);
	bool BeginParamText(const IAttributes& attributes);
	bool BeginParamTextControl(const IAttributes& attributes);
	// One use of the font file for as long as the skin lives; false, with an error, when there is no
	// "file" or the file holds no font.
	bool BeginLoadFont(const IAttributes& attributes);
	// Tooltips of the enclosing widget, opened in it once the skin is built; they push nothing.
	bool BeginTooltip(const IAttributes& attributes);
	bool EndTooltip();
	bool BeginParamTooltip(const IAttributes& attributes);
	bool EndParamTooltip();
	// Colours, timing, click behaviour and font of a tooltip. The font starts from the handler's
	// tooltip base font (the default user-interface font), never from the inherited style.
	void ReadTooltipStyle(GUI::Widgets::CTooltipBase& tooltip, const IAttributes& attributes);

	// Native edit boxes, whatever the light mode ------------------------------------------------------------
	bool BeginTextEditBox(const IAttributes& attributes);
	bool BeginParamTextEditBox(const IAttributes& attributes);
	// The current text colour and font, the two background colours, the border, the typing behaviour,
	// then the native widget's attributes and its cell (100 × 20 unless given, never fitting).
	bool ReadEditBoxAttributes(GUI::Widgets::CTextEditBoxBase& box, const IAttributes& attributes);

	// Curve graphs, grids, scales, colour maps, pads and the joystick ----------------------------------
	// Bounds of what one draw of a plot may cost: positions of an XY graph and samples per pixel.
	static constexpr int kMaxXYPositionsCount = 65536;
	// "sample_rate" within [1/16, 16]; absent, not a number, or not above 0: 1.
	static float ReadSampleRate(const IAttributes& attributes);
	// Each builds its widget on the model's placeholders, binds the ids present, reads its attributes
	// and publishes what the skin refers to; a false result fails the parse.
	bool BeginCurveGraph(const IAttributes& attributes);
	bool BeginXyCurvesGraph(const IAttributes& attributes);
	bool BeginGrid(const IAttributes& attributes);
	bool BeginCurveGrid(const IAttributes& attributes);
	bool BeginRuler(const IAttributes& attributes);
	bool BeginCurveXscale(const IAttributes& attributes);
	bool BeginCurveYscale(const IAttributes& attributes);
	// CURVE_XSCALE and CURVE_YSCALE over the ruler made for them (taken over).
	bool BeginCurveScale(DataModel::GUIWidgets::CGUICurveRuler* ruler, const IAttributes& attributes,
	                     bool vertical);
	bool BeginColorScale(const IAttributes& attributes);
	bool BeginSurfaceColormap2dplot(const IAttributes& attributes);
	bool BeginXyParamPad(const IAttributes& attributes);
	bool BeginXyZoomSelectPad(const IAttributes& attributes);
	bool BeginXyzImageParamJoystick(const IAttributes& attributes);
	bool BeginXyzParamScratchPad(const IAttributes& attributes);

	// Pre-parse markers: each marks the ids its attributes name and never fails.
	bool PreParseStringId(const IAttributes& attributes);
	bool PreParseParamId(const IAttributes& attributes);
	bool PreParseParamInfoId(const IAttributes& attributes);
	bool PreParseCurveId(const IAttributes& attributes);
	bool PreParseSurfaceId(const IAttributes& attributes);
	bool PreParseActionId(const IAttributes& attributes);
	bool PreParseXyzParamIds(const IAttributes& attributes);
	bool PreParseXyzParamInfoIds(const IAttributes& attributes);
	bool PreParseXyCurveIds(const IAttributes& attributes);
	bool PreParseZoomSelectPad(const IAttributes& attributes);
	// With a non-empty "id" and "persistent_viewpoint" "true": the six viewpoint parameters of the view.
	bool PreParseView3d(const IAttributes& attributes);

	// 3-D objects ----------------------------------------------------------------------------------------
	// The points of XY_CURVES_3D a skin may ask for.
	static constexpr int kMax3DPositionsCount = 65536;
	// "opacity" (as written, no clamp), "visible" (hidden only by "false"), the offset from
	// "x_position", "y_position" and "z_position", then id.opacity and id.visible, both attempted.
	bool Read3DObjectAttributes(GUI::OpenGL::I3DObject& object, const IAttributes& attributes);
	// Each adds its object to the current 3-D parent and pushes it; without a parent, an error and
	// false with nothing built or pushed.
	bool BeginGrid3d(const IAttributes& attributes);
	bool BeginXyCurves3d(const IAttributes& attributes);
	bool BeginColorSurface3d(const IAttributes& attributes);
	// A view of a new scene, pushed with a style, a cell, a parent entry and the scene as 3-D parent;
	// inside another view or 3-D object, an error and false with only the style pushed.
	bool BeginView3d(const IAttributes& attributes);
	bool EndView3d();

	// Collections ----------------------------------------------------------------------------------------
	// The model factory's collection and the recording of the content.
	bool BeginCollection(const IAttributes& attributes);
	bool BeginForeach(const IAttributes& attributes);
	// The recorded content goes to an item factory that the pending collection takes; true without
	// recorded content.
	bool EndCollection();
	bool EndForeach();

private:
	struct SParent
	{
		GUI::IWidget* widget;
		GUI::ILightWidget* lightWidget;
	};

	void AddMessage(int type, const char* text);
	// The five looks of a pressable widget installed in the image set, all read over one description
	// of the element's image attributes.
	template <class ImageSet> void LoadLookImages(ImageSet& images, const IAttributes& attributes);
	// Margins and spacing of a cell, each within [-kMaxPixelSize, kMaxPixelSize].
	static void ReadCellSpacing(const IAttributes& attributes, int& hMargin, int& vMargin, int& spacing);
	// A widget's cell once built: its cell attributes, its insertion and its id.visible.
	template <class Cell>
	bool CompleteWidgetCell(Cell& cell, const IAttributes& attributes, bool fitWidth, bool fitHeight,
	                        bool useFixedSize, const Core::C2DPoint& size);
	// A light widget with no native host to live in: kept by the skin UI, laid out but never shown.
	bool AttachUnhosted(GUI::ILightWidget* widget, const IAttributes& attributes, const Core::C2DPoint& size,
	                    bool fitWidth, bool fitHeight, bool useFixedSize);
	void PopFontAndColor();
	// Adds the object (taken over) to the parent and pushes it. An object of a collection item that
	// goes into the enclosing skin's scene leaves it with the item.
	void Add3DObject(GUI::OpenGL::I3DObject& parent, GUI::OpenGL::I3DObject* object);
	// A factory of the recorded content at the current position (null without a recording),
	// queueing into this handler's open list.
	CSkinUICollectionItemFactory* MakeItemFactory(const char* collectionId);
	// An empty cell at the insertion point of the current cell, where a collection's items start.
	void InsertItemsMarker();
	bool EndGroupCell();
	void MarkPrefixedIds(const IAttributes& attributes, const char* name);
	// The files an image attribute named by the parts resolves to: the image, its mask and its mouse
	// mask, each empty when there is none.
	struct SImagePaths
	{
		std::string parts;
		std::string image;
		std::string mask;
		std::string mouseMask;
	};
	// The searches made over one set of attributes: the looks of one element share it.
	typedef std::vector<SImagePaths> TImageSearches;
	// The attributes an image search may read (every name it tries starts with the first part), as
	// one text.
	static void DescribeImageAttributes(const IAttributes& attributes, const char* first, std::string& text);
	// The searches of LoadImageAttribute remembered by the described attributes: while the parser's
	// answers about files are cached, the same attributes always find the same files.
	TImageSearches& FindImageSearches(const std::string& described);
	// The key is the parts joined, each followed by a NUL.
	static void JoinNameParts(const TNameParts& parts, std::string& key);
	const SImagePaths& FindImagePaths(TImageSearches& searches, const IAttributes& attributes,
	                                  const TNameParts& parts, const std::string& key);
	bool LoadImageFiles(const SImagePaths& paths, Graphics::ISharedImage*& image,
	                    Graphics::ISharedBitmap*& hitMask);
	// The skin UI of the whole skin: the enclosing skin's for a collection item.
	ISkinUI& GetWholeSkinUI() const;
	// The budget of the skin the images belong to, and the warning for a file left out of it.
	Graphics::CSkinPixelBudget& GetPixelBudget() const;
	void WarnImagePastBudget(const std::string& path, const Core::C2DPoint& size);
	// A file that an attribute names and that gives no image.
	void WarnImageMissing(const std::string& path);
	// A warning about a file or a view, given once per load of the whole skin.
	void WarnOnce(const std::string& text);

	// The id of a binding's attribute (prefix + name); null, with the warning, when it is absent.
	const char* FindBindingId(const IAttributes& attributes, const char* prefix, const char* name);
	// Hands the way back to the placeholder to the skin UI (nothing for null).
	void AddBindingDisconnect(std::unique_ptr<Core::ICommand> disconnect);

	CSkinParser& m_Parser;
	std::vector<Layout::IGroupLayoutCell*> m_Cells;
	std::vector<Layout::CTableLayoutCell*> m_Tables;
	std::vector<GUI::OpenGL::I3DObject*> m_3DParents;
	std::vector<SParent> m_Parents;
	std::vector<std::unique_ptr<Graphics::CSharedFont>> m_Fonts;
	std::vector<Graphics::CColor> m_TextColors;
	GUI::IWidget* m_PreviousSibling;
	CSkinWidgetOpenList m_OpenCommands;
	std::vector<ISkinWidgetOpenListUser*> m_ItemFactories;
	Core::IMessageLog& m_Log;
	GUI::CResourcesManager& m_Resources;
	CSkinModelFactory m_ModelFactory;
	ISkinUI& m_SkinUI;
	ISkinUI* m_ParentSkinUI;
	ISkinWidgetOpenList* m_OpenList;
	bool m_TopLevel;
	// A native view was queued to open inside a light widget: it can only be placed over its light
	// parent once it exists, after the first layout.
	bool m_OpensInLightWidget;
	CHandlerState m_BaseState;
	std::unordered_map<std::string, TImageSearches> m_ImageSearches;
	// The parser's file cache generation and root folder the remembered paths were found under.
	unsigned long m_ImagePathsGeneration;
	std::string m_ImagePathsRoot;
	size_t m_ImageSearchBytes;
	std::string m_ImageKey;
	std::string m_ImageAttributes;
	// Made by the first tooltip, kept for the handler's life: every tooltip font starts from it.
	std::unique_ptr<Graphics::CFont> m_TooltipFont;
	std::vector<std::string> m_FirstWarnings;
};

} // namespace SkinEngine
} // namespace Pellix
