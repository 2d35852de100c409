/*
 * Tests the glue between skin elements and the objects they build. It covers member functions
 * registered as element handlers on the fixture's parser, the commands that open a widget in a
 * light or native parent, and the open list that queues and runs those commands. It also covers
 * LoadStateImage, which fills the state images of an image holder from an element's attributes.
 * The fakes log into a TLog, so each test compares the exact order of events. CImageFiles serves
 * the skin's images and exposes reference counts, so a test can check that every reference it
 * hands out ends up released or kept.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Pellix/DataModel/Controls/CParamControl.h"
#include "Pellix/DataModel/GUIWidgets/CGUIImageGroupBox.h"
#include "Pellix/DataModel/GUIWidgets/CGUIImageParamMeter.h"
#include "Pellix/DataModel/GUIWidgets/CInactiveWidgetState.h"
#include "Pellix/DataModel/GUIWidgets/CPushableImageWidgetGraphics.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Pellix/Graphics/CImageCatalog.h"
#include "Pellix/SkinEngine/CSkinModel.h"
#include "Pellix/SkinEngine/CSkinModelFactory.h"
#include "Pellix/SkinEngine/CSkinWidgetOpenList.h"
#include "Pellix/SkinEngine/ConnectByIdFunctions.h"
#include "Pellix/SkinEngine/ElementHandlerRegistration.h"
#include "Pellix/SkinEngine/LoadStateImage.h"
#include "Pellix/SkinEngine/TOpenWidgetCommand.h"

#include "SkinEngine/SkinParserFixture.h"
#include "SkinEngine/SkinUI/SkinUIFakes.h"
#include "Support/FakeHostWidget.h"
#include "Support/TestImages.h"
#include "Support/TestPainter.h"

using namespace Pellix;
using Containers::IConstNamedAttributes;
using SkinEngine::CSkinParser;

namespace
{
// Element handlers as members of a reader: each logs its element.
struct CReader
{
	// Registered first and then replaced by BeginSecond before any parse, so a "first " in the log
	// would show that the earlier registration of the name was still active.
	bool BeginFirst(const IConstNamedAttributes&)
	{
		log += "first ";
		return true;
	}
	// An element without a v attribute makes GetValue return null, which logs as "second() "
	// rather than dereferencing the null.
	bool BeginSecond(const IConstNamedAttributes& attributes)
	{
		const char* value = attributes.GetValue("v");
		log += std::string("second(") + (value != nullptr ? value : "") + ") ";
		return true;
	}
	// Returns false so the test can show that an end handler's result, not only a begin handler's,
	// decides whether the parse succeeds.
	bool End()
	{
		log += "end ";
		return false;
	}
	// Collects the handler calls in the order the parser makes them, each followed by a space.
	std::string log;
};

class ElementGlue : public PellixTest::SkinParserFixture
{
};
} // namespace

TEST_F(ElementGlue, TheLastRegistrationOfANameWinsAndANullNameIsRefused)
{
	CReader reader;
	EXPECT_TRUE(SkinEngine::RegisterElementBeginHandler(m_Parser, "KNOB", &reader, &CReader::BeginFirst));
	// Both registrations of KNOB succeed; the expected log at the end shows that only this later
	// one is called.
	EXPECT_TRUE(SkinEngine::RegisterElementBeginHandler(m_Parser, "KNOB", &reader, &CReader::BeginSecond));
	EXPECT_TRUE(SkinEngine::RegisterElementEndHandler(m_Parser, "KNOB", &reader, &CReader::End));
	// The refused commands are deleted: the leak checker of the sanitizer build sees to it.
	EXPECT_FALSE(SkinEngine::RegisterElementBeginHandler(m_Parser, nullptr, &reader, &CReader::BeginFirst));
	EXPECT_FALSE(SkinEngine::RegisterElementEndHandler(m_Parser, nullptr, &reader, &CReader::End));

	// The end handler's false fails the parse.
	EXPECT_FALSE(ParseText("<KNOB v=\"7\"/>"));
	// Only BeginSecond ran, with v=7, and End still ran after it; End's false is what made the
	// parse fail.
	EXPECT_EQ(reader.log, "second(7) end ");
}

using PellixTest::CFakeNativeWidget;
using PellixTest::CLoggedCommand;
using PellixTest::TLog;

TEST(OpenCommands, ATooltipOpensOnItsParentsKindAndNativeWidgetsStackInFileOrder)
{
	TLog log;
	GUI::LightWidgets::CGraphicsLightWidget lightParent(
	    new PellixTest::CTestPainter(Core::C2DPoint(10, 10), true), true);
	CFakeNativeWidget nativeParent("parent", log);
	CFakeNativeWidget tooltip("tooltip", log);
	CFakeNativeWidget first("first", log);
	CFakeNativeWidget second("second", log);
	CFakeNativeWidget third("third", log);

	// A window command opens the tooltip in whichever parent it is given, light or native, and
	// logs no stacking step.
	SkinEngine::TOpenWindowCommand<GUI::ILightWidget>(&tooltip, &lightParent).Execute();
	SkinEngine::TOpenWindowCommand<GUI::IWidget>(&tooltip, &nativeParent).Execute();
	// With a null previous sibling the widget only opens; given a sibling, as on the next two
	// lines, an extra "above" step follows the opening.
	SkinEngine::TOpenWidgetCommand<GUI::IWidget>(&first, &nativeParent, nullptr).Execute();
	SkinEngine::TOpenWidgetCommand<GUI::IWidget>(&second, &nativeParent, &first).Execute();
	// Even in a light parent a native widget is stacked above its previous native sibling.
	SkinEngine::TOpenWidgetCommand<GUI::ILightWidget>(&third, &lightParent, &second).Execute();
	EXPECT_EQ(log, (TLog{"tooltip in light", "tooltip in native", "first in native", "second in native",
	                     "second above first", "third in light", "third above second"}));
}

TEST(OpenCommands, TheListRunsInOrderAndARemovedCommandIsDeletedUnrun)
{
	TLog log;
	CFakeNativeWidget a("a", log), b("b", log), c("c", log), absent("absent", log);
	{
		SkinEngine::CSkinWidgetOpenList list;
		list.AddOpenCommand(&a, new CLoggedCommand("a1", log));
		list.AddOpenCommand(&b, new CLoggedCommand("b", log));
		// Widget a now has two commands queued, a1 ahead of a2.
		list.AddOpenCommand(&a, new CLoggedCommand("a2", log));
		list.AddOpenCommand(&c, new CLoggedCommand("c", log));
		// A widget destroyed before the skin's widgets are built takes its first command out.
		list.RemoveOpenCommand(&a);
		list.RemoveOpenCommand(&absent);
		EXPECT_EQ(log, (TLog{"a1 deleted unrun"}));
		log.clear();
		// Runs what is left in the order it was added, then leaves the list empty.
		list.RunCommands();
		EXPECT_TRUE(list.IsEmpty());
		EXPECT_EQ(log, (TLog{"b ran", "a2 ran", "c ran"}));
		log.clear();
		// Still queued when the list goes out of scope, so the list's destruction deletes it
		// without running it.
		list.AddOpenCommand(&b, new CLoggedCommand("pending", log));
	}
	EXPECT_EQ(log, (TLog{"pending deleted unrun"}));
}

TEST(OpenCommands, NativeWidgetsOpenAfterTheLinkPassAlreadyBoundToTheirObjects)
{
	CoreUtilities::CMemMessageLog messages;
	CSkinParser parser(&messages);
	SkinEngine::CSkinModel model(nullptr, nullptr, &messages);
	SkinEngine::CSkinModelFactory factory(&messages, &parser, &model, nullptr);
	DataModel::Objects::CCaptureParam gain;
	gain.GetParamInfo().SetName("Gain");
	model.AddCaptureParam("gain", &gain, 1, 0);

	TLog log;
	CFakeNativeWidget parent("parent", log), box("box", log);
	// The control starts out bound to the model's missing param; only the link pass in EndModel
	// rebinds it to gain.
	DataModel::Controls::CParamControl control(*model.GetMissingParam());
	// Lets the fake widget record the name of the control's param at the moment it opens, which
	// appears in the log as "seeing Gain".
	box.seen = [&control]() { return std::string(control.GetParam().GetInfo().GetName()); };
	// The connection is only queued in the factory here; the command returned undoes it and is run
	// at the end of the test.
	std::unique_ptr<Core::ICommand> disconnect =
	    SkinEngine::ConnectWritableParamById(factory, control, "gain");
	SkinEngine::CSkinWidgetOpenList list;
	list.AddOpenCommand(&box, new SkinEngine::TOpenWidgetCommand<GUI::IWidget>(&box, &parent, nullptr));

	// What the reader does when the SKIN element ends: link, then open.
	ASSERT_TRUE(factory.EndModel());
	// Running the open list after EndModel is what lets the box see Gain rather than the missing
	// param's name.
	list.RunCommands();
	EXPECT_EQ(log, (TLog{"box in native seeing Gain"}));
	// The control is disconnected while the model, param and control are all still alive.
	disconnect->Execute();
}

namespace
{
// An image set that logs what is installed: "index: WxH plain|alpha A [hit]".
struct CLoggedImageSet
{
	// Keeps nothing: it only logs, so any reference LoadStateImage passes it must be released
	// elsewhere for the reference counts to return to one.
	void SetNormalImage(int index, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* hit)
	{
		Log(index, image, "plain", hit);
	}
	void SetAlphaImage(int index, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* hit,
	                   unsigned char alpha)
	{
		Log(index, image, ("alpha " + std::to_string(alpha)).c_str(), hit);
	}
	void Log(int index, const Graphics::ISharedImage& image, const char* how,
	         const Graphics::ISharedBitmap* hit)
	{
		// An image of 4 by 4 installed at index 1 without a mask logs "1: 4x4 plain"; a masked one
		// installed with alpha 255 adds " hit".
		log.push_back(std::to_string(index) + ": " + std::to_string(image.GetSize().x) + "x" +
		              std::to_string(image.GetSize().y) + " " + how + (hit != nullptr ? " hit" : ""));
	}
	TLog log;
};

// The skin's image files by name; the loader hands out new references to them, as the image
// loading of the elements handler does.
class CImageFiles
{
public:
	// normal.png is 4 by 4 and pushed.png is 6 by 6, both without masks; masked.png is 5 by 5 and
	// its mask is set only in columns 0 and 1.
	CImageFiles()
	{
		m_Files["normal.png"] = PellixTest::MakeTestImage(4, 4);
		m_Files["pushed.png"] = PellixTest::MakeTestImage(6, 6);
		m_Files["masked.png"] = PellixTest::MakeMaskedTestImage(5, 5, [](int x, int) { return x < 2; });
	}

	// The resolution of the file attribute is the parser's: the joined name, else shorter names.
	bool Load(CSkinParser& parser, const IConstNamedAttributes& attributes,
	          const CSkinParser::TNameParts& parts, Graphics::ISharedImage*& image,
	          Graphics::ISharedBitmap*& hit)
	{
		// When no attribute resolves, the path is null; the empty text that replaces it matches no
		// file.
		std::unique_ptr<char[]> path(parser.FindFilePathAttribute(attributes, parts));
		const std::string text = path != nullptr ? path.get() : "";
		// Keeps what follows the last slash; with no slash, find_last_of gives npos and npos + 1
		// wraps to 0, so the whole text is kept.
		const std::string name = text.substr(text.find_last_of('/') + 1);
		// "broken.png" has a mask but no image could be read from it.
		if (name == "broken.png")
		{
			// Only a mask reference is handed out and the image is left unset; the third BUTTON
			// shows that LoadStateImage still reports failure for its hover state.
			hit = m_Files["masked.png"].mask->Clone();
			return true;
		}
		// An unknown name, such as missing.png, returns false and leaves both out-parameters as
		// they were.
		auto file = m_Files.find(name);
		if (file == m_Files.end())
			return false;
		image = file->second.image->Clone();
		hit = file->second.mask != nullptr ? file->second.mask->Clone() : nullptr;
		// The result says whether a mask came with the image: normal.png returns false and still
		// loads.
		return file->second.mask != nullptr;
	}
	// Every reference the loader handed out was released or kept by an image set once each.
	int References(const char* name) { return m_Files[name].image->GetReferenceCount(); }
	int MaskReferences() { return m_Files["masked.png"].mask->GetReferenceCount(); }

private:
	std::map<std::string, PellixTest::STestImage> m_Files;
};

// Parts("image", "_hover") gives the two parts image and _hover, which the parser joins into
// image_hover before trying shorter names; a null suffix gives the single part image.
CSkinParser::TNameParts Parts(const char* base, const char* suffix)
{
	CSkinParser::TNameParts parts(suffix != nullptr ? 2 : 1);
	parts[0] = base;
	if (suffix != nullptr)
		parts[1] = suffix;
	return parts;
}

struct SState
{
	const char* suffix;
	int index;
};
// The base image goes in at index 1, disabled at 0, hover at 3, focus at 2 and pushed at 4; the
// array order is the order of the log lines and of the result digits.
const SState kStates[] = {{nullptr, 1}, {"_disabled", 0}, {"_hover", 3}, {"_focus", 2}, {"_pushed", 4}};
} // namespace

TEST_F(ElementGlue, StateImagesFallBackToTheBaseImageAndAMaskedImageGoesInWithAlpha)
{
	// The files are written empty so the file attributes name files that exist; the images
	// themselves come from CImageFiles.
	for (const char* file : {"normal.png", "pushed.png", "masked.png", "broken.png"})
		Write(file, "");
	CImageFiles files;
	CLoggedImageSet images;
	std::vector<std::string> results;
	m_Parser.RegisterElementBeginHandler(
	    "BUTTON", new PellixTest::CBeginFunction(
	                  [&](const IConstNamedAttributes& attributes)
	                  {
		                  auto load = [&](const IConstNamedAttributes& a,
		                                  const CSkinParser::TNameParts& parts,
		                                  Graphics::ISharedImage*& image, Graphics::ISharedBitmap*& hit)
		                  { return files.Load(m_Parser, a, parts, image, hit); };
		                  std::string result;
		                  // Appends one digit per state in kStates order, 1 when LoadStateImage
		                  // installed an image for that state.
		                  for (const SState& state : kStates)
			                  result += SkinEngine::LoadStateImage(images, load, attributes,
			                                                       Parts("image", state.suffix), state.index)
			                                ? "1"
			                                : "0";
		                  results.push_back(result);
		                  // Marks where each BUTTON's log lines end.
		                  images.log.push_back("--");
		                  return true;
	                  }));
	ASSERT_TRUE(
	    ParseText("<SKIN>"
	              "<BUTTON image=\"normal.png\"/>"
	              "<BUTTON image=\"normal.png\" image_pushed=\"pushed.png\" image_disabled=\"masked.png\"/>"
	              "<BUTTON image_hover=\"broken.png\" image_focus=\"missing.png\"/>"
	              "</SKIN>"));
	// The first BUTTON has only image, so every state falls back to normal.png. The third has no
	// base image, a hover file without an image and a missing focus file, so all five states fail.
	EXPECT_EQ(results, (TLog{"11111", "11111", "00000"}));
	// In the second BUTTON, disabled takes masked.png with alpha 255 and a hit mask, pushed takes
	// the 6 by 6 image, and the remaining states fall back to the 4 by 4 base.
	EXPECT_EQ(images.log, (TLog{"1: 4x4 plain", "0: 4x4 plain", "3: 4x4 plain", "2: 4x4 plain",
	                            "4: 4x4 plain", "--", "1: 4x4 plain", "0: 5x5 alpha 255 hit", "3: 4x4 plain",
	                            "2: 4x4 plain", "4: 6x6 plain", "--", "--"}));
	// The logged set keeps no reference: every one handed out was released, once.
	EXPECT_EQ(files.References("normal.png"), 1);
	EXPECT_EQ(files.References("masked.png"), 1);
	EXPECT_EQ(files.MaskReferences(), 1);
}

TEST_F(ElementGlue, ThePaintersKeepTheirOwnReferencesToTheStateImages)
{
	Write("masked.png", "");
	CImageFiles files;
	GUI::LightWidgets::CGraphicsLightWidget widget(new PellixTest::CTestPainter(Core::C2DPoint(10, 10), true),
	                                               true);
	DataModel::GUIWidgets::CPushableWidgetState pushable(widget);
	DataModel::GUIWidgets::CInactiveWidgetState inactive(widget);
	DataModel::Objects::CCaptureParam param;
	DataModel::Controls::CParamViewer viewer(param);
	{
		DataModel::GUIWidgets::CPushableImageWidgetGraphics button(pushable);
		DataModel::GUIWidgets::CGUIImageParamMeterGraphics meter(viewer, inactive);
		DataModel::GUIWidgets::CImageGroupBoxGraphics box;
		// The catalog has two slots, so index 1 is within range.
		Graphics::CDynamicImageCatalog catalog(2);
		m_Parser.RegisterElementBeginHandler(
		    "IMAGE", new PellixTest::CBeginFunction(
		                 [&](const IConstNamedAttributes& attributes)
		                 {
			                 auto load = [&](const IConstNamedAttributes& a,
			                                 const CSkinParser::TNameParts& parts,
			                                 Graphics::ISharedImage*& image, Graphics::ISharedBitmap*& hit)
			                 { return files.Load(m_Parser, a, parts, image, hit); };
			                 const CSkinParser::TNameParts parts = Parts("image", nullptr);
			                 EXPECT_TRUE(SkinEngine::LoadStateImage(button, load, attributes, parts, 4));
			                 EXPECT_TRUE(SkinEngine::LoadStateImage(meter, load, attributes, parts, 1));
			                 EXPECT_TRUE(SkinEngine::LoadStateImage(box, load, attributes, parts, 8));
			                 EXPECT_TRUE(SkinEngine::LoadStateImage(catalog, load, attributes, parts, 1));
			                 return true;
		                 }));
		ASSERT_TRUE(ParseText("<SKIN><IMAGE image=\"masked.png\"/></SKIN>"));
		// CImageFiles' own reference plus one kept by each of the four holders gives 5, for both
		// the image and its mask.
		EXPECT_EQ(files.References("masked.png"), 5);
		EXPECT_EQ(files.MaskReferences(), 5);
		EXPECT_EQ(catalog.GetImageSize(1), Core::C2DPoint(5, 5));
		// Hit where the mask is white only.
		EXPECT_TRUE(catalog.HitTest(1, Core::C2DPoint(1, 1), Core::C2DPoint(0, 0), 0.2f));
		EXPECT_FALSE(catalog.HitTest(1, Core::C2DPoint(3, 1), Core::C2DPoint(0, 0), 0.2f));
		// The button holds only the image at index 4, so its fitted size is the masked image's 5
		// by 5, and its hit test follows the same mask as the catalog's.
		pushable.SetPushed(true);
		button.FitSizeToImages();
		EXPECT_EQ(button.GetSize(), Core::C2DPoint(5, 5));
		EXPECT_TRUE(button.HitTest(Core::C2DPoint(1, 1)));
		EXPECT_FALSE(button.HitTest(Core::C2DPoint(3, 1)));
	}
	// Leaving the scope destroyed the four holders, and each gave back its reference, leaving
	// CImageFiles' single one.
	EXPECT_EQ(files.References("masked.png"), 1);
	EXPECT_EQ(files.MaskReferences(), 1);
}
