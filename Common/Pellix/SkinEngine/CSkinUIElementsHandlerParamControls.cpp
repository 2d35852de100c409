// The elements that edit a model parameter (IMAGE_PARAM_KNOB, IMAGE_PARAM_SLIDER, the parameter
// buttons, toggle switches and menu buttons) and those that show one (IMAGE_PARAM_METER, IMAGE_PARAM_LINEAR_METER),
// with the viewer configuration attributes they share and the positions they publish.
#include "Pellix/SkinEngine/CSkinUIElementsHandler.h"

#include "Pellix/Containers/NamedAttributesFunctions.h"
#include "Pellix/DataModel/Controls/CParamControl.h"
#include "Pellix/DataModel/Controls/ICurveViewer.h"
#include "Pellix/DataModel/Controls/ISurfaceViewer.h"
#include "Pellix/DataModel/GUIWidgets/CGUIImageParamButton.h"
#include "Pellix/DataModel/GUIWidgets/CGUIImageParamKnob.h"
#include "Pellix/DataModel/GUIWidgets/CGUIImageParamLinearMeter.h"
#include "Pellix/DataModel/GUIWidgets/CGUIImageParamMeter.h"
#include "Pellix/DataModel/GUIWidgets/CGUIImageParamToggleSwitch.h"
#include "Pellix/DataModel/GUIWidgets/CGUIInvisibleParamButton.h"
#include "Pellix/DataModel/GUIWidgets/CGUIInvisibleParamToggleSwitch.h"
#include "Pellix/DataModel/GUIWidgets/CSkinLinearParamSlider.h"
#include "Pellix/SkinEngine/ISkinModel.h"
#include "Pellix/SkinEngine/ISkinUI.h"
#include "Pellix/SkinEngine/WidgetPropertyPublishers.h"
#include "Platform/Pellix/DataModel/GUIWidgets/CGUIImageParamDropDownList.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Pellix
{
namespace SkinEngine
{

namespace
{

// The size of an invisible widget and the fit flags of its cell: -1 follows the content.
struct SInvisibleSize
{
	// ReadPixelSize gives -1 for an absent dimension, and the handlers test for that value to set
	// the fit flags.
	explicit SInvisibleSize(const Containers::IConstNamedAttributes& attributes)
	    : width(ReadPixelSize(attributes, "width")), height(ReadPixelSize(attributes, "height"))
	{
	}
	// -1 is raised to 0 for the widget size, while the fit flags come from width and height as
	// read.
	Core::C2DPoint Size() const { return Core::C2DPoint(std::max(width, 0), std::max(height, 0)); }
	int width;
	int height;
};

} // namespace

// Viewer configurations ---------------------------------------------------------------------------------

int CSkinUIElementsHandler::ReadPositionsCount(const IAttributes& attributes, const char* name,
                                               int defaultValue)
{
	// Counts reach the steps arithmetic of the controls (count - 1 times the fine ratio): a million
	// positions is far beyond any film strip or slider and keeps it within range.
	return ReadClampedInt(attributes, name, defaultValue, {-1, kMaxPositionsCount});
}

int CSkinUIElementsHandler::ReadImagesCount(const IAttributes& attributes)
{
	// Absent, the strip has 2 images. Any value is kept within [1, kMaxImagesCount].
	return ReadClampedInt(attributes, "images_count", 2, {1, kMaxImagesCount});
}

bool CSkinUIElementsHandler::ReadViewerConfig(DataModel::Controls::IParamViewerConfig& config,
                                              const IAttributes& attributes, const char* prefix)
{
	// -1 is the attribute's absence; any other count below it is continuous as well.
	const std::string positionsName = PrefixedName(prefix, "positions_count");
	// The test uses the raw value, and ReadPositionsCount then clamps it. For example, "-5" passes
	// the test and is clamped to -1, while an absent attribute leaves the config's steps count
	// untouched.
	if (Containers::GetIntAttribute(attributes, positionsName.c_str(), -1) != -1)
		config.SetStepsCount(ReadPositionsCount(attributes, positionsName.c_str(), -1));
	config.SetResponseCurve(
	    ReadResponseCurveAttribute(attributes, PrefixedName(prefix, "response_curve").c_str()));
	// The reverse option is read through the model factory, and its result is combined into ok
	// like the publications below.
	bool ok = m_ModelFactory.ReadReverseOption(config, attributes, prefix);
	// Zoom defaults to 1 and offset to 0. The zoom keeps fixed steps unless "zoom_positions" is
	// exactly "false", and the scale is logarithmic only when it is exactly "log".
	config.SetZoom(ReadFiniteFloat(attributes, PrefixedName(prefix, "zoom").c_str(), 1.0f));
	config.SetZoomPosition(ReadFiniteFloat(attributes, PrefixedName(prefix, "offset").c_str(), 0.0f));
	config.SetFixedStepsCount(
	    !Containers::IsAttributeEqual(attributes, PrefixedName(prefix, "zoom_positions").c_str(), "false"));
	config.SetLogScale(
	    Containers::IsAttributeEqual(attributes, PrefixedName(prefix, "scale").c_str(), "log"));
	// Every publication is attempted, whatever the one before gave.
	const SPublication where = GetPublication(attributes, prefix);
	ok = PublishPositionsCount(where, config) && ok;
	ok = PublishZoom(where, config, attributes) && ok;
	ok = PublishZoomPosition(where, config) && ok;
	return ok;
}

bool CSkinUIElementsHandler::ReadCurveViewerConfig(DataModel::Controls::ICurveViewer& viewer,
                                                   const IAttributes& attributes, const char* prefix)
{
	// Each axis takes its own prefixed names. Both axes are read whatever the first returns, and
	// both results are combined.
	bool ok = ReadViewerConfig(viewer.GetXAxisConfig(), attributes, PrefixedName(prefix, "x_").c_str());
	ok = ReadViewerConfig(viewer.GetYAxisConfig(), attributes, PrefixedName(prefix, "y_").c_str()) && ok;
	// "orientation" is read without the prefix, although its publication uses the prefixed
	// publication.
	viewer.SetVertical(Containers::IsAttributeEqual(attributes, "orientation", "vertical"));
	return PublishOrientation(GetPublication(attributes, prefix), viewer) && ok;
}

bool CSkinUIElementsHandler::ReadSurfaceViewerConfig(DataModel::Controls::ISurfaceViewer& viewer,
                                                     const IAttributes& attributes, const char* prefix)
{
	bool ok = ReadViewerConfig(viewer.GetXAxisConfig(), attributes, PrefixedName(prefix, "x_").c_str());
	ok = ReadViewerConfig(viewer.GetYAxisConfig(), attributes, PrefixedName(prefix, "y_").c_str()) && ok;
	// All three axes are read, and the result is true only if each succeeded.
	return ReadViewerConfig(viewer.GetZAxisConfig(), attributes, PrefixedName(prefix, "z_").c_str()) && ok;
}

bool CSkinUIElementsHandler::ReadParamViewerAttributes(DataModel::Controls::IParamViewer& viewer,
                                                       const IAttributes& attributes)
{
	// A plain viewer reads its attributes with no prefix.
	const bool ok = ReadViewerConfig(viewer, attributes, nullptr);
	return PublishViewerPosition(GetPublication(attributes), viewer) && ok;
}

bool CSkinUIElementsHandler::ReadParamControlAttributes(DataModel::Controls::CParamControl& control,
                                                        const IAttributes& attributes, const char* prefix)
{
	const bool configured = ReadViewerConfig(control, attributes, prefix);
	// The fine ratio defaults to 10 and is clamped to [1, kMaxFineRatio].
	control.SetFineFactor(
	    ReadClampedInt(attributes, PrefixedName(prefix, "fine_ratio").c_str(), 10, {1, kMaxFineRatio}));
	const bool published = PublishControlPosition(GetPublication(attributes, prefix), control);
	// The control is registered as a capture source whatever the configuration and publication
	// returned.
	m_SkinUI.AddCaptureSource(&control);
	return configured && published;
}

// Knob and slider ---------------------------------------------------------------------------------------

bool CSkinUIElementsHandler::BeginImageParamKnob(const IAttributes& attributes)
{
	PushStyle(attributes);
	DataModel::GUIWidgets::CGUIImageParamKnob* knob =
	    new DataModel::GUIWidgets::CGUIImageParamKnob(*m_ModelFactory.GetLookupModel()->GetMissingParam());
	ConnectWritableParamId(knob->GetControl(), attributes, nullptr);
	DataModel::GUIWidgets::CParamKnobGraphics& painter = *knob->GetGraphics();
	// The strip's count first: it sets the positions, which the control's own attributes may change.
	painter.SetImagesCount(ReadImagesCount(attributes));
	const bool configured = ReadParamControlAttributes(knob->GetControl(), attributes, nullptr);
	// The knob keeps its own pixel range unless one is given.
	const int pixelRange = ReadPixelSize(attributes, "pixel_range");
	if (pixelRange != -1)
		knob->SetPixelRange(pixelRange);
	// The drag orientation is horizontal only when the value is exactly "horizontal". The strip
	// orientation is set to 0 only for "horizontal" and otherwise keeps the painter's default.
	knob->SetHorizontal(Containers::IsAttributeEqual(attributes, "orientation", "horizontal"));
	if (Containers::IsAttributeEqual(attributes, "image_orientation", "horizontal"))
		painter.SetImageOrientation(0);
	// The painter's size is read after the look strips are loaded, so the cell takes the strips'
	// size.
	LoadLookStrips(painter, attributes);
	const bool published = PublishPushedState(knob->GetPushableState(), attributes);
	const bool attached = AttachWidget(knob, attributes, true, painter.GetSize(), false, false, true);
	// All three steps have already run, and the result is their conjunction.
	return published && configured && attached;
}

bool CSkinUIElementsHandler::BeginImageParamSlider(const IAttributes& attributes)
{
	PushStyle(attributes);
	DataModel::GUIWidgets::CSkinLinearParamSlider* slider = new DataModel::GUIWidgets::CSkinLinearParamSlider(
	    *m_ModelFactory.GetLookupModel()->GetMissingParam());
	ConnectWritableParamId(slider->GetControl(), attributes, nullptr);
	// The steps count is set to -1 when "positions_count" is absent. When it is present, the
	// control attributes below read the same value again.
	slider->GetControl().SetStepsCount(ReadPositionsCount(attributes, "positions_count", -1));
	slider->SetHorizontal(Containers::IsAttributeEqual(attributes, "orientation", "horizontal"));
	const bool configured = ReadParamControlAttributes(slider->GetControl(), attributes, nullptr);
	DataModel::GUIWidgets::CSkinParamLinearSliderGraphics& painter = *slider->GetGraphics();
	DataModel::GUIWidgets::CMultiBitmapLinearDrawer& course = painter.GetCourse();
	course.SetMarginBefore(ReadPixelSize(attributes, "margin_before"));
	course.SetMarginAfter(ReadPixelSize(attributes, "margin_after"));
	painter.SetCourseCenter(Core::C2DPoint(ReadPixelSize(attributes, "h_center"), ReadPixelSize(attributes, "v_center")));
	painter.SetThumbCenter(
	    Core::C2DPoint(ReadPixelSize(attributes, "thumb_h_center"), ReadPixelSize(attributes, "thumb_v_center")));
	// The slider has no pushed look: "_pushed" images are not read.
	static const struct
	{
		const char* suffix;
		int state;
	} kStates[] = {{nullptr, 1}, {"_disabled", 0}, {"_hover", 3}, {"_focus", 2}};
	for (const auto& state : kStates)
	{
		// The lambda builds base, then middle, then the state suffix, leaving out any missing
		// part. For example, with "_hover" it turns ("image", "_selected") into {"image",
		// "_selected", "_hover"}.
		const auto parts = [&state](const char* base, const char* middle) {
			if (middle == nullptr)
				return state.suffix == nullptr ? MakeNameParts({base}) : MakeNameParts({base, state.suffix});
			return state.suffix == nullptr ? MakeNameParts({base, middle})
			                               : MakeNameParts({base, middle, state.suffix});
		};
		LoadStateImage(course.emptySet, attributes, parts("image", nullptr), state.state);
		LoadStateImage(course.filledSet, attributes, parts("image", "_selected"), state.state);
		LoadStateImage(painter.GetThumb().catalog, attributes, parts("thumb_image", nullptr), state.state);
	}
	// The course and the thumb are fitted to their images first, so the preferred size reflects
	// them.
	course.FitSizeToImages();
	painter.GetThumb().FitSizeToImages();
	const Core::C2DPoint preferred = painter.GetPreferredSize();
	painter.SetSize(preferred);
	const int width = ReadPixelSize(attributes, "width");
	const int height = ReadPixelSize(attributes, "height");
	// An explicit dimension replaces only its own part of the preferred size. For example,
	// preferred (120, 20) with width="200" gives (200, 20).
	if (width != -1 || height != -1)
		painter.SetSize(Core::C2DPoint(width != -1 ? width : preferred.x, height != -1 ? height : preferred.y));
	// After the sizing, which sets the pixel range from the course.
	const int pixelRange = ReadPixelSize(attributes, "pixel_range");
	if (pixelRange != -1)
		slider->SetPixelRange(pixelRange);
	const bool attached = AttachWidget(slider, attributes, true, painter.GetSize(), false, false, true);
	return configured && attached;
}

// Buttons and toggle switches ---------------------------------------------------------------------------

bool CSkinUIElementsHandler::BeginImageParamButton(const IAttributes& attributes)
{
	PushStyle(attributes);
	DataModel::GUIWidgets::CGUIImageParamButton* button = new DataModel::GUIWidgets::CGUIImageParamButton(
	    *m_ModelFactory.GetLookupModel()->GetMissingParam());
	ConnectWritableParamId(button->GetControl(), attributes, nullptr);
	DataModel::GUIWidgets::CParamKnobGraphics& painter = *button->GetGraphics();
	// The image count and orientation are set before the control attributes, whose positions count
	// may then override the strip's.
	painter.SetImagesCount(ReadImagesCount(attributes));
	if (Containers::IsAttributeEqual(attributes, "image_orientation", "horizontal"))
		painter.SetImageOrientation(0);
	// The button loops unless "loop" is exactly "false".
	button->SetLoop(!Containers::IsAttributeEqual(attributes, "loop", "false"));
	const bool configured = ReadParamControlAttributes(button->GetControl(), attributes, nullptr);
	LoadLookStrips(painter, attributes);
	const bool published = PublishPushedState(button->GetPushableState(), attributes);
	const bool attached = AttachWidget(button, attributes, true, painter.GetSize(), false, false, true);
	return published && configured && attached;
}

bool CSkinUIElementsHandler::BeginInvisibleParamButton(const IAttributes& attributes)
{
	PushStyle(attributes);
	DataModel::GUIWidgets::CGUIInvisibleParamButton* button =
	    new DataModel::GUIWidgets::CGUIInvisibleParamButton(*m_ModelFactory.GetLookupModel()->GetMissingParam());
	ConnectWritableParamId(button->GetControl(), attributes, nullptr);
	button->SetLoop(!Containers::IsAttributeEqual(attributes, "loop", "false"));
	const bool configured = ReadParamControlAttributes(button->GetControl(), attributes, nullptr);
	const SInvisibleSize size(attributes);
	const bool attached =
	    AttachWidget(button, attributes, true, size.Size(), size.width == -1, size.height == -1, true);
	return attached && configured;
}

bool CSkinUIElementsHandler::BeginImageParamToggleSwitch(const IAttributes& attributes)
{
	PushStyle(attributes);
	DataModel::GUIWidgets::CGUIImageParamToggleSwitch* toggle =
	    new DataModel::GUIWidgets::CGUIImageParamToggleSwitch(*m_ModelFactory.GetLookupModel()->GetMissingParam());
	// Unlike the knob and the buttons, the toggle reads its control attributes before the param id
	// is connected.
	const bool configured = ReadParamControlAttributes(toggle->GetControl(), attributes, nullptr);
	ConnectWritableParamId(toggle->GetControl(), attributes, nullptr);
	DataModel::GUIWidgets::CPushableImageWidgetGraphics& painter = *toggle->GetGraphics();
	// The result of loading the images is not part of what this handler returns.
	LoadPushableStateImages(painter, attributes);
	const bool published = PublishPushedState(toggle->GetPushableState(), attributes);
	const bool attached = AttachWidget(toggle, attributes, true, painter.GetSize(), false, false, true);
	return configured && published && attached;
}

bool CSkinUIElementsHandler::BeginInvisibleParamToggleSwitch(const IAttributes& attributes)
{
	PushStyle(attributes);
	DataModel::GUIWidgets::CGUIInvisibleParamToggleSwitch* toggle =
	    new DataModel::GUIWidgets::CGUIInvisibleParamToggleSwitch(
	        *m_ModelFactory.GetLookupModel()->GetMissingParam());
	const bool configured = ReadParamControlAttributes(toggle->GetControl(), attributes, nullptr);
	ConnectWritableParamId(toggle->GetControl(), attributes, nullptr);
	const SInvisibleSize size(attributes);
	const bool attached =
	    AttachWidget(toggle, attributes, true, size.Size(), size.width == -1, size.height == -1, true);
	return attached && configured;
}

// Menu buttons ------------------------------------------------------------------------------------------

// What both menu buttons read before their looks: the control, the entries' value format, the
// binding. The menu's action holds the control.
bool CSkinUIElementsHandler::ReadParamMenuAttributes(DataModel::GUIWidgets::CDropDownListButtonAction& menu,
                                                      const IAttributes& attributes)
{
	const bool configured = ReadParamControlAttributes(menu.GetControl(), attributes, nullptr);
	// The entries' text uses the value format that the model factory reads from the same
	// attributes.
	m_ModelFactory.ReadValueFormat(menu.GetEntryText().GetValueToText(), attributes);
	ConnectWritableParamId(menu.GetControl(), attributes, nullptr);
	return configured;
}

bool CSkinUIElementsHandler::BeginImageParamMenuButton(const IAttributes& attributes)
{
	PushStyle(attributes);
	DataModel::GUIWidgets::CGUIImageParamDropDownList* button =
	    new DataModel::GUIWidgets::CGUIImageParamDropDownList(*m_ModelFactory.GetLookupModel()->GetMissingParam());
	const bool configured = ReadParamMenuAttributes(button->GetMenuAction(), attributes);
	DataModel::GUIWidgets::CPushableImageWidgetGraphics& painter = *button->GetGraphics();
	LoadPushableStateImages(painter, attributes);
	const bool published = PublishPushedState(button->GetPushableState(), attributes);
	const bool attached = AttachWidget(button, attributes, true, painter.GetSize(), false, false, true);
	return configured && published && attached;
}

bool CSkinUIElementsHandler::BeginInvisibleParamMenuButton(const IAttributes& attributes)
{
	PushStyle(attributes);
	DataModel::GUIWidgets::CGUIInvisibleParamDropDownList* button =
	    new DataModel::GUIWidgets::CGUIInvisibleParamDropDownList(
	        *m_ModelFactory.GetLookupModel()->GetMissingParam());
	const bool configured = ReadParamMenuAttributes(button->GetMenuAction(), attributes);
	const SInvisibleSize size(attributes);
	const bool attached =
	    AttachWidget(button, attributes, true, size.Size(), size.width == -1, size.height == -1, true);
	return configured && attached;
}

// Meters ------------------------------------------------------------------------------------------------

bool CSkinUIElementsHandler::BeginImageParamMeter(const IAttributes& attributes)
{
	PushStyle(attributes);
	DataModel::GUIWidgets::CGUIImageParamMeter* meter =
	    new DataModel::GUIWidgets::CGUIImageParamMeter(*m_ModelFactory.GetLookupModel()->GetMissingParam());
	ConnectParamId(meter->GetViewer(), attributes);
	DataModel::GUIWidgets::CGUIImageParamMeterGraphics& painter = *meter->GetGraphics();
	// Before the viewer's attributes, whose "positions_count" wins over the frames.
	painter.SetImagesCount(ReadImagesCount(attributes));
	if (Containers::IsAttributeEqual(attributes, "image_orientation", "horizontal"))
		painter.SetImageOrientation(0);
	const bool configured = ReadParamViewerAttributes(meter->GetViewer(), attributes);
	// Only the normal (1) and disabled (0) images are loaded, and the painter is then fitted to
	// them for the cell size.
	LoadStateImage(painter, attributes, MakeNameParts({"image"}), 1);
	LoadStateImage(painter, attributes, MakeNameParts({"image", "_disabled"}), 0);
	painter.FitSizeToImages();
	const bool attached = AttachWidget(meter, attributes, false, painter.GetSize(), false, false, true);
	return configured && attached;
}

bool CSkinUIElementsHandler::BeginImageParamLinearMeter(const IAttributes& attributes)
{
	PushStyle(attributes);
	DataModel::GUIWidgets::CGUIImageParamLinearMeter* meter = new DataModel::GUIWidgets::CGUIImageParamLinearMeter(
	    *m_ModelFactory.GetLookupModel()->GetMissingParam());
	ConnectParamId(meter->GetViewer(), attributes);
	DataModel::GUIWidgets::CGUIImageParamLinearMeterGraphics& painter = *meter->GetGraphics();
	DataModel::GUIWidgets::CMultiBitmapLinearDrawer& course = painter.GetCourse();
	// The course orientation is set before the viewer attributes and the images are read.
	course.SetHorizontal(Containers::IsAttributeEqual(attributes, "orientation", "horizontal"));
	const bool configured = ReadParamViewerAttributes(meter->GetViewer(), attributes);
	course.SetMarginBefore(ReadPixelSize(attributes, "margin_before"));
	course.SetMarginAfter(ReadPixelSize(attributes, "margin_after"));
	// Each course set and the thumb take an unsuffixed image for state 1 and a "_disabled" one for
	// state 0.
	LoadStateImage(course.emptySet, attributes, MakeNameParts({"image"}), 1);
	LoadStateImage(course.emptySet, attributes, MakeNameParts({"image", "_disabled"}), 0);
	LoadStateImage(course.filledSet, attributes, MakeNameParts({"image", "_selected"}), 1);
	LoadStateImage(course.filledSet, attributes, MakeNameParts({"image", "_selected", "_disabled"}), 0);
	LoadStateImage(painter.GetThumb().catalog, attributes, MakeNameParts({"thumb_image"}), 1);
	LoadStateImage(painter.GetThumb().catalog, attributes, MakeNameParts({"thumb_image", "_disabled"}), 0);
	course.FitSizeToImages();
	painter.GetThumb().FitSizeToImages();
	// The painter first takes its preferred size from the fitted images. An explicit width or
	// height then replaces only that dimension of the current size.
	painter.SetSize(painter.GetPreferredSize());
	const int width = ReadPixelSize(attributes, "width");
	const int height = ReadPixelSize(attributes, "height");
	if (width != -1 || height != -1)
	{
		const Core::C2DPoint current = painter.GetSize();
		painter.SetSize(Core::C2DPoint(width != -1 ? width : current.x, height != -1 ? height : current.y));
	}
	// The cell is sized from the painter after any explicit dimensions are applied.
	const bool attached = AttachWidget(meter, attributes, false, painter.GetSize(), false, false, true);
	return configured && attached;
}

} // namespace SkinEngine
} // namespace Pellix
