// The elements that show images (IMAGE, IMAGE_GROUP_BOX) and the buttons that run a model action
// (IMAGE_ACTION_BUTTON, INVISIBLE_ACTION_BUTTON).
#include "Pellix/SkinEngine/CSkinUIElementsHandler.h"

#include "Pellix/Containers/NamedAttributesFunctions.h"
#include "Pellix/DataModel/GUIWidgets/CGUIImageActionButton.h"
#include "Pellix/DataModel/GUIWidgets/CGUIImageGroupBox.h"
#include "Pellix/DataModel/GUIWidgets/CGUIInvisibleActionButton.h"
#include "Pellix/GUI/LightWidgets/CBitmapLightWidget.h"
#include "Pellix/Graphics/CImageGraphics.h"
#include "Pellix/SkinEngine/ISkinModel.h"

#include <algorithm>

namespace Pellix
{
namespace SkinEngine
{

namespace
{

// The one image of an image painter as an image set of one entry.
class CImagePainterSlot
{
public:
	explicit CImagePainterSlot(Graphics::CImageGraphics& painter) : m_Painter(painter) {}
	void SetImage(int, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask)
	{
		m_Painter.SetImage(image, mask);
	}
	void SetAlphaImage(int, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask,
	                   unsigned char alpha)
	{
		m_Painter.SetAlphaImage(image, mask, alpha);
	}

private:
	Graphics::CImageGraphics& m_Painter;
};

} // namespace

// PushStyle comes first, as in every Begin handler here, so that the style named by the attributes
// is in force while the widget's images and sizes are read.
bool CSkinUIElementsHandler::BeginImage(const IAttributes& attributes)
{
	PushStyle(attributes);
	GUI::LightWidgets::CBitmapLightWidget* widget = new GUI::LightWidgets::CBitmapLightWidget();
	Graphics::CImageGraphics& painter = widget->GetImageGraphics();
	CImagePainterSlot slot(painter);
	// The slot ignores the state index, so the "image" attributes loaded as state 0 become the
	// painter's single image.
	LoadStateImage(slot, attributes, MakeNameParts({"image"}), 0);
	// "repeat" and "stretch" are each taken only when exactly "true", and stretch is tested
	// second: with both set, the fill mode ends at 2, and without either the painter keeps its own
	// mode.
	const bool repeat = Containers::IsAttributeEqual(attributes, "repeat", "true");
	if (repeat)
		painter.SetFillMode(1);
	if (Containers::IsAttributeEqual(attributes, "stretch", "true"))
		painter.SetFillMode(2);
	// The painter is fitted to the loaded image here so that GetSize below gives the image size
	// for any dimension the attributes leave out.
	painter.FitSizeToImage();
	const int width = ReadPixelSize(attributes, "width");
	const int height = ReadPixelSize(attributes, "height");
	const Core::C2DPoint imageSize = painter.GetSize();
	// An absent width or height reads -1 and takes the image's value. For example, a 40x20 image
	// with only height="10" gives a size of (40, 10).
	const Core::C2DPoint size(width == -1 ? imageSize.x : width, height == -1 ? imageSize.y : height);
	// A dimension gets the fit flag only when it is both absent and repeated. A non-repeated image
	// keeps the size computed above.
	return AttachWidget(widget, attributes, false, size, width == -1 && repeat, height == -1 && repeat, true);
}

bool CSkinUIElementsHandler::BeginImageGroupBox(const IAttributes& attributes)
{
	PushStyle(attributes);
	DataModel::GUIWidgets::CGUIImageGroupBox* box = new DataModel::GUIWidgets::CGUIImageGroupBox();
	DataModel::GUIWidgets::CImageGroupBoxGraphics& painter = *box->GetGraphics();
	typedef DataModel::GUIWidgets::CImageGroupBoxGraphics CParts;
	// Each entry pairs a name suffix, added after "image", with the painter part that its images
	// load into. All nine parts are tried in table order.
	static const struct
	{
		const char* suffix;
		int part;
	} kParts[] = {{"_top_left", CParts::TopLeft},        {"_top", CParts::Top},
	              {"_top_right", CParts::TopRight},      {"_left", CParts::Left},
	              {"_center", CParts::Center},           {"_right", CParts::Right},
	              {"_bottom_left", CParts::BottomLeft},  {"_bottom", CParts::Bottom},
	              {"_bottom_right", CParts::BottomRight}};
	for (const auto& part : kParts)
		LoadStateImage(painter, attributes, MakeNameParts({"image", part.suffix}), part.part);
	const int width = ReadPixelSize(attributes, "width");
	const int height = ReadPixelSize(attributes, "height");
	// Absent sizes read -1, so they are raised to 0 for the cell and that dimension is given the
	// fit flag instead.
	const bool ok =
	    AttachWidget(box, attributes, false, Core::C2DPoint(std::max(width, 0), std::max(height, 0)),
	                 width == -1, height == -1, true);
	// The painter is resized only when both dimensions are given, and only after the widget is
	// attached. A single given dimension reaches the cell alone.
	if (width != -1 && height != -1)
		painter.SetSize(Core::C2DPoint(width, height));
	return ok;
}

bool CSkinUIElementsHandler::BeginImageActionButton(const IAttributes& attributes)
{
	PushStyle(attributes);
	// The button is built on the lookup model's missing action, and the action id from the
	// attributes is connected right after.
	DataModel::GUIWidgets::CGUIImageActionButton* button = new DataModel::GUIWidgets::CGUIImageActionButton(
	    *m_ModelFactory.GetLookupModel()->GetMissingAction());
	ConnectActionId(button->GetAction(), attributes);
	DataModel::GUIWidgets::CPushableImageWidgetGraphics& painter = *button->GetGraphics();
	// The images, the pushed-state publication and the attachment each run whatever the others
	// return. The result is true only if all three succeed.
	const bool loaded = LoadPushableStateImages(painter, attributes);
	const bool published = PublishPushedState(button->GetPushableState(), attributes);
	// The painter's size is read after the images are loaded, so the cell is sized to them.
	const bool attached = AttachWidget(button, attributes, true, painter.GetSize(), false, false, true);
	return loaded && published && attached;
}

bool CSkinUIElementsHandler::BeginInvisibleActionButton(const IAttributes& attributes)
{
	PushStyle(attributes);
	DataModel::GUIWidgets::CGUIInvisibleActionButton* button =
	    new DataModel::GUIWidgets::CGUIInvisibleActionButton(
	        *m_ModelFactory.GetLookupModel()->GetMissingAction());
	ConnectActionId(button->GetAction(), attributes);
	const int width = ReadPixelSize(attributes, "width");
	const int height = ReadPixelSize(attributes, "height");
	// Negative (absent) sizes become 0, and that dimension fits its content instead.
	return AttachWidget(button, attributes, true, Core::C2DPoint(std::max(width, 0), std::max(height, 0)),
	                    width == -1, height == -1, true);
}

} // namespace SkinEngine
} // namespace Pellix
