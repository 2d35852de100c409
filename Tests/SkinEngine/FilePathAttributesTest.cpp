/*
 * Tests how the skin parser turns file-path attributes into paths of existing files. A lookup
 * takes name parts and uses an attribute named by all of them as given. Failing that, it takes a
 * shorter attribute's value, inserts the missing parts before the extension, and keeps the result
 * only if that file exists. The combination form adds a second family of parts. Paths resolve
 * against the skin's root folder, which exists only during a parse, so each lookup runs inside a
 * LOOKUP begin handler while a one-element main.xml is parsed.
 */
#include "SkinParserFixture.h"

using namespace Pellix;
using namespace Pellix::SkinEngine;
using namespace PellixTest;

namespace
{
class FilePathAttributes : public SkinParserFixture
{
protected:
	// Parses an empty skin in the folder, keeping its root folder for the lookups through a handler.
	std::string Find(const Containers::CNamedAttributes& attributes, std::vector<const char*> a,
	                 std::vector<const char*> b = {}, bool combination = false)
	{
		// A null entry stays null in the parts, as the cases with a skipped part need.
		CSkinParser::TNameParts partsA(static_cast<int32_t>(a.size()));
		for (size_t i = 0; i < a.size(); ++i)
			partsA[static_cast<int32_t>(i)] = a[i];
		CSkinParser::TNameParts partsB(static_cast<int32_t>(b.size()));
		for (size_t i = 0; i < b.size(); ++i)
			partsB[static_cast<int32_t>(i)] = b[i];
		// The found path is a new char array held by unique_ptr<char[]>, which frees it with
		// delete[]; null means nothing was found.
		std::unique_ptr<char[]> path(
		    combination ? m_Parser.FindFilePathAttributeCombination(attributes, partsA, partsB)
		                : m_Parser.FindFilePathAttribute(attributes, partsA));
		if (!path)
			return "(null)";
		// Paths under the skin folder are shown relative to it, and any other path is prefixed
		// with '!', so a wrong base fails the comparison. For example, <root>/img/mask.png gives
		// img/mask.png.
		const std::string root = m_Folder.GetPath() + "/";
		std::string text(path.get());
		return text.compare(0, root.size(), root) == 0 ? text.substr(root.size()) : "!" + text;
	}
	void SetRoot()
	{
		// The root folder exists only during a parse: the lookups run inside a handler.
		Write("main.xml", "<LOOKUP/>");
	}
};

// Begin handler that runs the given lookup when its element opens and always lets the parse
// continue.
class CLookup : public virtual CSkinParser::TBeginCommand
{
public:
	explicit CLookup(std::function<void()> run) : m_Run(std::move(run)) {}
	bool Execute(const Containers::IConstNamedAttributes&) override
	{
		m_Run();
		return true;
	}
	std::function<void()> m_Run;
};
} // namespace

TEST_F(FilePathAttributes, DerivedNamesAreTriedInOrderAndKeptOnlyWhenTheirFileExists)
{
	Write("img/knob_on_hover.png", "");
	Write("img/knob_hover.png", "");
	Write("img/mask.png", "");
	// An exact full-name attribute is kept even when its file is missing. Derived names insert the
	// parts the attribute lacks before the extension, and a null part is skipped. A leading '/'
	// still resolves under the root. With no usable attribute, or no existing derived file, the
	// result is null.
	const struct
	{
		std::vector<const char*> m_Attributes; // name, value pairs
		std::vector<const char*> m_Parts;
		const char* m_Expected;
	} cases[] = {
	    {{"image_on_hover", "img/missing.png"}, {"image", "_on", "_hover"}, "img/missing.png"},
	    {{"image_on", "img/knob.png"}, {"image", "_on", "_hover"}, "img/knob_hover.png"},
	    {{"image", "img/knob.png"}, {"image", "_on", "_hover"}, "img/knob_on_hover.png"},
	    {{"image", "img/knob.png"}, {"image", nullptr, "_hover"}, "img/knob_hover.png"},
	    {{"image", "img/none.png"}, {"image", "_on", "_hover"}, "(null)"},
	    {{"image", "/img/mask.png"}, {"image"}, "img/mask.png"},
	    {{"other", "img/mask.png"}, {"image", "_on"}, "(null)"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.m_Expected);
		Containers::CNamedAttributes attributes;
		for (size_t i = 0; i + 1 < c.m_Attributes.size(); i += 2)
			attributes.SetValue(c.m_Attributes[i], c.m_Attributes[i + 1]);
		std::string found;
		// Each case registers a handler that captures its own attributes and parts before parsing.
		m_Parser.RegisterElementBeginHandler("LOOKUP",
		                                     new CLookup([&] { found = Find(attributes, c.m_Parts); }));
		SetRoot();
		EXPECT_TRUE(m_Parser.Parse(m_Folder.PathOf("main.xml").c_str()));
		EXPECT_EQ(c.m_Expected, found);
	}
}

TEST_F(FilePathAttributes, CombinationsAndDerivedPaths)
{
	Write("knob_mask.png", "");
	Containers::CNamedAttributes attributes;
	attributes.SetValue("knob", "knob.png");
	std::string combination;
	std::string exact;
	std::string derived;
	std::string suffixed;
	std::string absent;
	m_Parser.RegisterElementBeginHandler(
	    "LOOKUP", new CLookup(
	                  [&]
	                  {
		                  combination = Find(attributes, {"knob", "_hover"}, {"_mask"}, true);
		                  Containers::CNamedAttributes both(attributes);
		                  both.SetValue("knob_hover_mask", "given.png");
		                  // An attribute named by the full combination is used as given, without a
		                  // file check.
		                  exact = Find(both, {"knob", "_hover"}, {"_mask"}, true);
		                  std::unique_ptr<char[]> path(
		                      m_Parser.GetDerivedFilePathAttribute(attributes, "knob", "_mask", "_m"));
		                  derived = path.get();
		                  both.SetValue("knob_mask", "m.png");
		                  // Once knob_mask is set, its value m.png is used instead of a derived
		                  // name.
		                  path.reset(m_Parser.GetDerivedFilePathAttribute(both, "knob", "_mask", "_m"));
		                  suffixed = path.get();
		                  // No attribute is named "none", so nothing can be derived and the result
		                  // is null.
		                  path.reset(m_Parser.GetDerivedFilePathAttribute(both, "none", nullptr, "_m"));
		                  absent = path ? path.get() : "(null)";
	                  }));
	SetRoot();
	EXPECT_TRUE(m_Parser.Parse(m_Folder.PathOf("main.xml").c_str()));
	// knob_hover_mask.png does not exist; the next family, knob + _mask, does.
	EXPECT_EQ("knob_mask.png", combination);
	EXPECT_EQ("given.png", exact);
	EXPECT_EQ(m_Folder.GetPath() + "/knob_m.png", derived);
	EXPECT_EQ(m_Folder.GetPath() + "/m.png", suffixed);
	EXPECT_EQ("(null)", absent);
}
