/*
 * Tests font descriptions, the native CoreText fonts made from them, and the reference-counted
 * sharing of those fonts through CFontManager, using the DejaVu test fonts installed before each
 * test. A description's setters fire its changed event only when a value really changes. A CFont
 * whose description changed makes a new native font the next time it is asked. CSharedFont takes
 * its native font from a manager entry and gives that reference back to the same entry. Font files
 * can also be loaded and unloaded by path, with a use count kept per file.
 */
#include "Graphics/GraphicsTestSupport.h"
#include "Graphics/TestFonts.h"

#include "Pellix/Graphics/CFont.h"
#include "Pellix/Graphics/CFontManager.h"
#include "Pellix/Graphics/DefaultFont.h"
#include "Platform/Pellix/Graphics/CDrawSurface.h"
#include "Platform/Pellix/Graphics/CoreTextWrappers.h"
#include "StandIn/CoreText/CTFont.h"
#include "StandIn/CoreText/CTFontFiles.h"
#include "Support/TempFolder.h"
#include "Support/FunctionCommand.h"

#include <cmath>
#include <functional>
#include <memory>

using namespace Pellix::Graphics;

namespace
{

class Fonts : public PellixTest::CGraphicsTest
{
protected:
	void SetUp() override
	{
		// A failed install ends the test at once, since every expectation below depends on the
		// DejaVu faces.
		ASSERT_TRUE(PellixTest::InstallTestFonts());
		// The default font and its native font live for the whole process: made before counting.
		GetDefaultFont();
		CGraphicsTest::SetUp();
	}

	// Only the face and the height are set, so every other field keeps the defaults checked in
	// FreshDescriptionHasTheDefaults.
	static CFontDescription DejaVu(int height)
	{
		CFontDescription description;
		description.SetFaceName("DejaVu Sans");
		description.SetHeight(height);
		return description;
	}
};

int TextWidth(const IFont& font, const char* text)
{
	// Returns the x of the size MeasureTextOnSurface gives for the text on a single line in this
	// font.
	return MeasureTextOnSurface(text, CTextFormat(CTextFormat::SingleLine, 0, 0), 0, &font, nullptr).x;
}

// Counts the changed events of a description.
struct SChangeCounter
{
	// count is declared before command, so it is already 0 when the lambda can first run. The
	// destructor removes the listener before the members go, so the description never calls a
	// destroyed command.
	explicit SChangeCounter(CFontDescription& description)
	    : source(description), command([this] { ++count; })
	{
		source.GetChangedEvent().AddListener(&command);
	}
	~SChangeCounter() { source.GetChangedEvent().RemoveListener(&command); }

	CFontDescription& source;
	int count = 0;
	PellixTest::CFunctionCommand command;
};

TEST_F(Fonts, FreshDescriptionHasTheDefaults)
{
	const CFontDescription description;
	EXPECT_STREQ("", description.GetFaceName());
	EXPECT_EQ(0, description.GetWidth());
	EXPECT_EQ(0, description.GetHeight());
	EXPECT_EQ(1, description.GetQuality());
	EXPECT_EQ(400, description.GetWeight());
	EXPECT_FALSE(description.IsItalic());
	EXPECT_FALSE(description.IsUnderline());
	EXPECT_FALSE(description.IsStrikeOut());
	EXPECT_EQ(0.0f, description.GetEscapement());
}

// Each setter: the stored value again is silent; another value fires once and makes a font dirty, so
// its next native font is made anew.
TEST_F(Fonts, SetterFiresOnceOnlyForAChangedValue)
{
	// Each case pairs a call that sets the value DejaVu(16) already holds with one that sets
	// another value. A null face name counts as different from "DejaVu Sans".
	const struct
	{
		const char* name;
		std::function<void(IFontDescription&)> same;
		std::function<void(IFontDescription&)> other;
	} cases[] = {
	    {"face", [](IFontDescription& d) { d.SetFaceName("DejaVu Sans"); },
	     [](IFontDescription& d) { d.SetFaceName("DejaVu Serif"); }},
	    {"null face", [](IFontDescription& d) { d.SetFaceName("DejaVu Sans"); },
	     [](IFontDescription& d) { d.SetFaceName(nullptr); }},
	    {"width", [](IFontDescription& d) { d.SetWidth(0); }, [](IFontDescription& d) { d.SetWidth(5); }},
	    {"height", [](IFontDescription& d) { d.SetHeight(16); }, [](IFontDescription& d) { d.SetHeight(20); }},
	    {"quality", [](IFontDescription& d) { d.SetQuality(1); }, [](IFontDescription& d) { d.SetQuality(3); }},
	    {"weight", [](IFontDescription& d) { d.SetWeight(400); }, [](IFontDescription& d) { d.SetWeight(700); }},
	    {"italic", [](IFontDescription& d) { d.SetItalic(false); }, [](IFontDescription& d) { d.SetItalic(true); }},
	    {"underline", [](IFontDescription& d) { d.SetUnderline(false); },
	     [](IFontDescription& d) { d.SetUnderline(true); }},
	    {"strike-out", [](IFontDescription& d) { d.SetStrikeOut(false); },
	     [](IFontDescription& d) { d.SetStrikeOut(true); }},
	    {"escapement", [](IFontDescription& d) { d.SetEscapement(0.0f); },
	     [](IFontDescription& d) { d.SetEscapement(-0.5f); }},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		CFont font(DejaVu(16));
		CTFontHandle first = font.GetNativeFont();
		ASSERT_NE(nullptr, first);
		// The first native font is retained so it stays alive across the change. Otherwise a new
		// font could reuse its freed address and make the inequality check fail although a new
		// font was made.
		CFRetain(first);
		SChangeCounter counter(font);
		c.same(font);
		EXPECT_EQ(0, counter.count);
		EXPECT_EQ(first, font.GetNativeFont());
		c.other(font);
		EXPECT_EQ(1, counter.count);
		EXPECT_NE(first, font.GetNativeFont());
		CFRelease(first);
	}
}

// A description whose escapement reads as not a number, as another implementation could give.
class CNaNEscapement : public CFontDescription
{
public:
	// Only the getter is overridden; the fields still come from CFontDescription, so SetHeight
	// below works as usual.
	float GetEscapement() const override { return std::nanf(""); }
};

// Not a number never replaces an escapement: not through the setter, not through a copy, and a key of
// the font manager still finds its own entry.
TEST_F(Fonts, NotANumberEscapementIsIgnored)
{
	CFontDescription description;
	description.SetEscapement(30.0f);
	SChangeCounter counter(description);
	description.SetEscapement(std::nanf(""));
	EXPECT_EQ(30.0f, description.GetEscapement());
	EXPECT_EQ(0, counter.count);

	CNaNEscapement odd;
	odd.SetHeight(16);
	// Copying from odd changes the height from 0 to 16 and fires one event, while its not-a-number
	// escapement is skipped and 30 stays.
	description.SetDescription(odd);
	EXPECT_EQ(1, counter.count);
	EXPECT_EQ(16, description.GetHeight());
	EXPECT_EQ(30.0f, description.GetEscapement());
	// A fresh copy has no earlier value to keep, so it holds the default escapement of 0.
	EXPECT_EQ(0.0f, CFontDescription(odd).GetEscapement());

	CFontManager manager;
	// Acquire and release both use odd as the key. Not a number never compares equal to itself,
	// yet the entry count of 0 afterwards shows that the release found the entry the acquire made.
	manager.AcquireNativeFont(odd);
	EXPECT_EQ(1, manager.GetReferenceCount(odd));
	manager.ReleaseNativeFont(odd);
	EXPECT_EQ(0u, manager.GetEntryCount());
}

TEST_F(Fonts, SetDescriptionFiresOnceAfterCopyingOrNotAtAll)
{
	CFontDescription target = DejaVu(16);
	SChangeCounter counter(target);
	// An equal description copies nothing and fires nothing.
	target.SetDescription(DejaVu(16));
	EXPECT_EQ(0, counter.count);
	CFontDescription underlined = DejaVu(16);
	underlined.SetUnderline(true);
	target.SetDescription(underlined);
	EXPECT_EQ(1, counter.count);
	EXPECT_TRUE(target.IsUnderline());
	EXPECT_TRUE(target.Equals(underlined));
}

TEST_F(Fonts, SharedFontsOfOneKeyShareOneNativeFont)
{
	CFontManager manager;
	CFontDescription plain = DejaVu(16);
	CFontDescription underlined = DejaVu(16);
	underlined.SetUnderline(true);
	{
		CSharedFont first(manager, plain);
		// The underlined description gets the plain one's entry and native font, and
		// GetReferenceCount(plain) counts both, so underline plays no part in the manager's key.
		CSharedFont second(manager, underlined);
		ASSERT_NE(nullptr, first.GetNativeFont());
		EXPECT_EQ(first.GetNativeFont(), second.GetNativeFont());
		EXPECT_EQ(2, manager.GetReferenceCount(plain));
		EXPECT_EQ(1u, manager.GetEntryCount());
	}
	// Leaving the block destroys both shared fonts, and the entry goes with its last reference.
	EXPECT_EQ(0u, manager.GetEntryCount());

	// Acquired twice, released once: one reference left.
	manager.AcquireNativeFont(plain);
	manager.AcquireNativeFont(plain);
	manager.ReleaseNativeFont(plain);
	EXPECT_EQ(1, manager.GetReferenceCount(plain));
	manager.ReleaseNativeFont(plain);
	EXPECT_EQ(0u, manager.GetEntryCount());
	// A key without entry is ignored.
	manager.ReleaseNativeFont(plain);
}

TEST_F(Fonts, AnAbsentFaceDrawsInFontconfigsSubstituteAndKeepsTheAskedName)
{
	CFontManager manager;
	CFontDescription unknown = DejaVu(16);
	unknown.SetFaceName("No Such Face");
	{
		CSharedFont first(manager, unknown);
		CSharedFont second(manager, unknown);
		ASSERT_NE(nullptr, first.GetNativeFont());
		EXPECT_EQ(first.GetNativeFont(), second.GetNativeFont());
		EXPECT_STREQ("No Such Face", first.GetFaceName());
		EXPECT_EQ(2, manager.GetReferenceCount(unknown));
		// The substitute measures as the face it is.
		CFStringHandle family = CTFontCopyFamilyName(first.GetNativeFont());
		ASSERT_NE(nullptr, family);
		CFontDescription substitute = DejaVu(16);
		substitute.SetFaceName(CFStringGetUTF8(family));
		CFRelease(family);
		CFont substituteFont(substitute);
		EXPECT_EQ(TextWidth(substituteFont, "Substitute"), TextWidth(first, "Substitute"));
		EXPECT_GT(TextWidth(first, "Substitute"), 0);
	}
	EXPECT_EQ(0u, manager.GetEntryCount());
}

TEST_F(Fonts, AFontFileIsUsedByFamilyUntilItsLastUserReleasesIt)
{
	PellixTest::CTempFolder folder;
	const std::string path = PellixTest::MakeRenamedFontFile("DejaVuSansMono.ttf", folder.PathOf("face.ttf"));
	auto monoWidth = [](const char* face)
	{
		CFontDescription description = DejaVu(16);
		description.SetFaceName(face);
		CFont font(description);
		return TextWidth(font, "iiii");
	};
	const int mono = monoWidth("DejaVu Sans Mono");
	// Before the file is loaded, the renamed family measures "iiii" differently from DejaVu Sans
	// Mono; once the file is loaded the widths match.
	EXPECT_NE(mono, monoWidth(PellixTest::kRenamedFamilyMono));

	ASSERT_TRUE(LoadFontFile(path.c_str()));
	EXPECT_EQ(mono, monoWidth(PellixTest::kRenamedFamilyMono));
	// A second user; the first release keeps the file.
	ASSERT_TRUE(LoadFontFile(path.c_str()));
	UnloadFontFile(path.c_str());
	EXPECT_EQ(1, CTFontGetFileUseCount(path.c_str()));
	EXPECT_EQ(mono, monoWidth(PellixTest::kRenamedFamilyMono));
	UnloadFontFile(path.c_str());
	EXPECT_EQ(0, CTFontGetFileUseCount(path.c_str()));
	EXPECT_NE(mono, monoWidth(PellixTest::kRenamedFamilyMono));
	// A release without use changes nothing.
	UnloadFontFile(path.c_str());
	EXPECT_EQ(0, CTFontGetFileUseCount(path.c_str()));

	// A file that holds no font, a missing one and no path are refused without a use.
	const std::string text = folder.WriteFile("text.ttf", "not a font");
	// A folder would bring in every font below it.
	const std::string folderPath = folder.PathOf("");
	for (const char* bad : {text.c_str(), "/no/such/file.ttf", PellixTest::kDejaVuFolder, folderPath.c_str(), "",
	                        static_cast<const char*>(nullptr)})
	{
		SCOPED_TRACE(bad != nullptr ? bad : "null");
		EXPECT_FALSE(LoadFontFile(bad));
		EXPECT_EQ(0, CTFontGetFileUseCount(bad));
	}
	// A file the application configured itself stays when its registrations are released.
	const std::string own = PellixTest::DejaVuFile("DejaVuSans.ttf");
	ASSERT_TRUE(LoadFontFile(own.c_str()));
	UnloadFontFile(own.c_str());
	EXPECT_GT(monoWidth("DejaVu Sans"), 0);
	// "iiii" measures differently from the monospaced width, which shows the width comes from
	// DejaVu Sans and not from the mono face.
	EXPECT_NE(mono, monoWidth("DejaVu Sans"));
}

// A shared font whose description changed gives its reference back to the entry it took it from, not
// to the entry its new description names.
TEST_F(Fonts, ChangedSharedFontReleasesTheEntryItAcquired)
{
	CFontManager manager;
	CSharedFont a(manager, DejaVu(16));
	CSharedFont b(manager, DejaVu(16));
	ASSERT_NE(nullptr, a.GetNativeFont());
	CTFontHandle shared = b.GetNativeFont();
	EXPECT_EQ(2, manager.GetReferenceCount(DejaVu(16)));
	// After this change, a's next GetNativeFont acquires the entry for 20 and gives back its
	// reference on the entry for 16, which b still holds.
	a.SetHeight(20);
	CTFontHandle larger = a.GetNativeFont();
	ASSERT_NE(nullptr, larger);
	EXPECT_EQ(1, manager.GetReferenceCount(DejaVu(16)));
	EXPECT_EQ(1, manager.GetReferenceCount(DejaVu(20)));
	EXPECT_EQ(shared, b.GetNativeFont());
	// Heights become point sizes at three quarters: 16 gives 12.0 and 20 gives 15.0.
	EXPECT_DOUBLE_EQ(12.0, CTFontGetSize(b.GetNativeFont()));
	EXPECT_DOUBLE_EQ(15.0, CTFontGetSize(larger));
	// Changed again but never asked: the destructor still finds the entry of 20.
	a.SetHeight(30);
}

TEST_F(Fonts, FontWithoutNativeFontKeepsTheDefaultsUntilItsDescriptionChanges)
{
	// A default CFont equals a fresh description and has no native font until its description
	// changes, as setting the face does here.
	CFont empty;
	EXPECT_TRUE(empty.Equals(CFontDescription()));
	EXPECT_EQ(nullptr, empty.GetNativeFont());
	empty.SetFaceName("DejaVu Sans");
	EXPECT_NE(nullptr, empty.GetNativeFont());

	CFont described(DejaVu(16));
	// DetachNativeFont hands the native font to the caller, who releases it. The font keeps none
	// afterwards and does not make a new one when asked again.
	CTFontHandle native = described.DetachNativeFont();
	ASSERT_NE(nullptr, native);
	EXPECT_DOUBLE_EQ(12.0, CTFontGetSize(native));
	CFRelease(native);
	EXPECT_EQ(nullptr, described.GetNativeFont());
}

TEST_F(Fonts, NativeFontReadsBackItsDescription)
{
	// A weight of 600 reads back as 400. Italic reads false in every case, since the one case
	// asking for it gets the plain font, and quality reads 2 in every case.
	const struct
	{
		int weight;
		bool italic;
		int height;
		int readWeight;
	} cases[] = {
	    {700, false, 16, 700},
	    {400, false, 16, 400},
	    // The core faces have no bold italic: the plain font comes back.
	    {700, true, 16, 400},
	    {600, false, 16, 400},
	};
	for (const auto& c : cases)
	{
		// The trace adds 1 for an italic case, so 700 and 701 tell the two bold cases apart.
		SCOPED_TRACE(c.weight + (c.italic ? 1 : 0));
		CFontDescription description = DejaVu(16);
		description.SetWeight(c.weight);
		description.SetItalic(c.italic);
		// The CFont is built from the native font alone, so every field checked below is read from
		// it; for example, height 16 comes back from the 12-point font.
		CFont font(CreateCTFontFromDescription(description));
		ASSERT_NE(nullptr, font.GetNativeFont());
		EXPECT_STREQ("DejaVu Sans", font.GetFaceName());
		EXPECT_EQ(c.height, font.GetHeight());
		EXPECT_EQ(c.readWeight, font.GetWeight());
		EXPECT_FALSE(font.IsItalic());
		EXPECT_EQ(2, font.GetQuality());
	}
	CFontDescription bad;
	bad.SetFaceName("\xC3");
	// For this face name CreateCTFontFromDescription gives no native font.
	EXPECT_EQ(nullptr, CreateCTFontFromDescription(bad));
}

TEST_F(Fonts, DefaultFontIsTheUserInterfaceFont)
{
	const IFontDescription& description = GetDefaultFontDescription();
	EXPECT_STREQ("DejaVu Sans", description.GetFaceName());
	EXPECT_EQ(16, description.GetHeight());
	EXPECT_EQ(2, description.GetQuality());
	EXPECT_EQ(400, description.GetWeight());
	// The manager's one reference for this description is the default font's own.
	EXPECT_EQ(1, CFontManager::GetInstance().GetReferenceCount(description));
	// GetSystemUIFont returns a font the caller must release, sized 12 points like a height of 16.
	CTFontHandle system = GetSystemUIFont();
	EXPECT_DOUBLE_EQ(12.0, CTFontGetSize(system));
	CFRelease(system);
}

} // namespace
