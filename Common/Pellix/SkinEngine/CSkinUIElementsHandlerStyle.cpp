// The style attributes every SKIN element may carry: the font it passes on to its content, the layout
// of its texts, its mouse cursor, and its images with their masks and hit masks.
#include "Pellix/SkinEngine/CSkinUIElementsHandler.h"

#include "Pellix/Containers/NamedAttributesFunctions.h"
#include "Pellix/Core/CCharString.h"
#include "Pellix/Core/StringFunctions.h"
#include "Pellix/DataModel/GUIWidgets/CParamKnobGraphics.h"
#include "Pellix/DataModel/GUIWidgets/CPushableImageWidgetGraphics.h"
#include "Pellix/GUI/CCursor.h"
#include "Pellix/GUI/CResourcesManager.h"
#include "Pellix/Graphics/CPixelBudget.h"
#include "Pellix/Graphics/CTextDrawer.h"
#include "Pellix/Graphics/IBitmap.h"
#include "Pellix/Graphics/IFontDescription.h"
#include "Pellix/Graphics/IImage.h"
#include "Pellix/SkinEngine/CSkinParser.h"
#include "Pellix/SkinEngine/ISkinUI.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace Pellix
{
namespace SkinEngine
{

namespace
{
// A skin asks for sizes as it likes; a text of 4096 pixels is already far beyond any editor.
const int64_t kMaxFontSize = 4096;

// Pins a requested size into 0..kMaxFontSize, so -3 becomes 0 and 5000 becomes 4096; the 64-bit
// argument lets percentages and offsets be worked out before the narrowing cast.
int ClampFontSize(int64_t size)
{
	return static_cast<int>(size < 0 ? 0 : size > kMaxFontSize ? kMaxFontSize : size);
}

// True when c occurs anywhere in text, not only at its start or end; text must not be null, since
// strchr is given it directly.
bool Contains(const char* text, char c)
{
	return std::strchr(text, c) != nullptr;
}

// The leading decimal integer of the value; false when the attribute is absent or starts with no
// number.
bool ReadSize(const Containers::IConstNamedAttributes& attributes, const char* name, const char*& text,
              int64_t& value)
{
	// text is handed back so that callers can look for '%' and a sign in the same value the number
	// came from.
	text = attributes.GetValue(name);
	if (text == nullptr)
		return false;
	int32_t parsed = 0;
	// A return of 0 from ParseInt is taken to mean no number was read; the value is parsed into 32
	// bits and widened only afterwards.
	if (Core::ParseInt(text, parsed, 10) == 0)
		return false;
	value = parsed;
	return true;
}

// "font_height" and "font_width": a percentage of the current value, and then, with a sign, an
// offset from it.
bool ReadRelativeSize(const Containers::IConstNamedAttributes& attributes, const char* name, int current,
                      int& result)
{
	const char* text = nullptr;
	int64_t n = 0;
	if (!ReadSize(attributes, name, text, n))
		return false;
	// The percentage comes first: with a current of 12, "150%" gives 12 * 150 / 100 = 18, with
	// integer division rounding toward zero.
	if (Contains(text, '%'))
		n = current * n / 100;
	// A sign anywhere in the text turns the number into an offset: with a current of 12, "-4"
	// gives 12 + -4 = 8, which is then clamped.
	if (Contains(text, '+') || Contains(text, '-'))
		n += current;
	result = ClampFontSize(n);
	return true;
}

// Each entry is a name a skin writes after kSystemCursorMark, as in "system::hand". The table is
// the whole set that LoadCursorAttribute recognises; any other name is reported, and the default
// cursor is kept.
const SAttributeKeyword kSystemCursors[] = {
    {"normal", GUI::CCursor::kNormal},
    {"hand", GUI::CCursor::kHand},
    {"cross", GUI::CCursor::kCross},
    {"wait", GUI::CCursor::kWait},
    {"up", GUI::CCursor::kUp},
    {"size", GUI::CCursor::kSize},
    {"size_h", GUI::CCursor::kSizeH},
    {"size_v", GUI::CCursor::kSizeV},
    {"size_up_left", GUI::CCursor::kSizeUpLeft},
    {"size_up_right", GUI::CCursor::kSizeUpRight},
    {"no", GUI::CCursor::kNo},
    {"working", GUI::CCursor::kWorking},
    {"Ibeam", GUI::CCursor::kIBeam},
    {"open_hand", GUI::CCursor::kOpenHand},
};

const char* const kSystemCursorMark = "system::";
} // namespace

// Only attributes that are present change the font, and they are applied in a fixed order: face,
// then font_size, then font_height and font_width read against what font_size left, then the
// keywords and the escapement.
void CSkinUIElementsHandler::ReadFontAttributes(Graphics::IFontDescription& font,
                                                const IAttributes& attributes)
{
	if (const char* face = attributes.GetValue("font_face"))
		font.SetFaceName(face);

	const char* text = nullptr;
	int64_t n = 0;
	if (ReadSize(attributes, "font_size", text, n))
	{
		// Both from the values the font holds now, in 64 bits: a percentage of a large number must not
		// overflow.
		const int64_t currentHeight = font.GetHeight();
		const int64_t currentWidth = font.GetWidth();
		// A plain number sets the height and resets the width to 0.
		int64_t height = n;
		int64_t width = 0;
		if (Contains(text, '%'))
		{
			// A percentage scales both sides: a font 16 high and 8 wide given "50%" becomes 8 high
			// and 4 wide.
			height = currentHeight * n / 100;
			width = currentWidth * n / 100;
		}
		if (Contains(text, '+') || Contains(text, '-'))
		{
			// With a sign, the offset is added to the current height, overriding any percentage
			// result, and the width is reset to 0.
			height = currentHeight + n;
			width = 0;
		}
		font.SetHeight(ClampFontSize(height));
		font.SetWidth(ClampFontSize(width));
	}
	int size = 0;
	// Read after font_size, so a percentage or offset in "font_height" or "font_width" applies to
	// the size that font_size just set.
	if (ReadRelativeSize(attributes, "font_height", font.GetHeight(), size))
		font.SetHeight(size);
	if (ReadRelativeSize(attributes, "font_width", font.GetWidth(), size))
		font.SetWidth(size);

	// The font changes only when FindKeywordAttribute returns true; otherwise each setting keeps
	// the value it inherited.
	static const SAttributeKeyword kWeights[] = {{"bold", 700}, {"normal", 400}};
	static const SAttributeKeyword kDecorations[] = {{"underline", 1}, {"none", 0}};
	static const SAttributeKeyword kStyles[] = {{"italic", 1}, {"normal", 0}};
	static const SAttributeKeyword kQualities[] = {
	    {"cleartype", 2}, {"anti_alias", 1}, {"no_anti_alias", 3}, {"default", 0}};
	int value = 0;
	if (FindKeywordAttribute(attributes, "font_weight", kWeights, value))
		font.SetWeight(value);
	if (FindKeywordAttribute(attributes, "text_decoration", kDecorations, value))
		font.SetUnderline(value != 0);
	if (FindKeywordAttribute(attributes, "font_style", kStyles, value))
		font.SetItalic(value != 0);
	if (FindKeywordAttribute(attributes, "font_quality", kQualities, value))
		font.SetQuality(value);

	// Presence is checked first so that an element without font_escapement keeps the escapement it
	// inherited, instead of taking the 0.0 default; an infinite or NaN value becomes 0.
	if (attributes.GetValue("font_escapement") != nullptr)
	{
		const float escapement = Containers::GetFloatAttribute(attributes, "font_escapement", 0.0f);
		font.SetEscapement(std::isfinite(escapement) ? escapement : 0.0f);
	}
}

// Sets up drawer from the current style's font and colour, then its flags and alignment. It always
// returns true, so callers that combine its result never fail because of it.
bool CSkinUIElementsHandler::ReadTextFormat(Graphics::CTextDrawer& drawer, const IAttributes& attributes)
{
	drawer.SetFont(GetCurrentFont());
	drawer.SetTextColor(GetCurrentTextColor());
	drawer.SetTransparentBackground(true);

	using Graphics::CTextFormat;
	// Single line unless "multiline" is exactly "true"; "word_break" adds WordBreak independently
	// of that.
	int flags = CTextFormat::SingleLine;
	if (Containers::IsAttributeEqual(attributes, "multiline", "true"))
		flags &= ~CTextFormat::SingleLine;
	if (Containers::IsAttributeEqual(attributes, "word_break", "true"))
		flags |= CTextFormat::WordBreak;
	static const SAttributeKeyword kHAligns[] = {{"left", CTextFormat::Left}, {"right", CTextFormat::Right}};
	static const SAttributeKeyword kVAligns[] = {{"top", CTextFormat::Top}, {"bottom", CTextFormat::Bottom}};
	// Only left/right and top/bottom are listed; the centre values are the defaults handed to
	// ReadKeywordAttribute for anything else.
	drawer.SetTextFormat(
	    CTextFormat(flags, ReadKeywordAttribute(attributes, "text_v_align", kVAligns, CTextFormat::VCenter),
	                ReadKeywordAttribute(attributes, "text_h_align", kHAligns, CTextFormat::HCenter)));
	return true;
}

// Returns null, meaning the default cursor, when "cursor" is absent or empty, when no path can be
// derived, when a system name is unknown, or when the file fails to load.
std::unique_ptr<GUI::CCursor> CSkinUIElementsHandler::LoadCursorAttribute(const IAttributes& attributes)
{
	const char* value = attributes.GetValue("cursor");
	if (value == nullptr || value[0] == '\0')
		return nullptr;
	// The text is resolved as a path first: the mark is looked for anywhere in the result.
	std::unique_ptr<char[]> path(m_Parser.GetDerivedFilePathAttribute(attributes, "cursor", "", nullptr));
	if (path == nullptr)
		return nullptr;
	// Whatever follows the mark is taken as the name, so a resolved path ending in "system::hand"
	// picks the hand cursor.
	if (const char* mark = std::strstr(path.get(), kSystemCursorMark))
	{
		const char* name = mark + std::strlen(kSystemCursorMark);
		int id = 0;
		if (!FindKeyword(name, kSystemCursors, id))
		{
			Core::CCharString message("'");
			message.Append(name);
			message.Append("': unknown system cursor. Using default cursor instead.");
			AddMessage(1, message.GetString());
			return nullptr;
		}
		return std::unique_ptr<GUI::CCursor>(GUI::CCursor::CreateSystemCursor(id));
	}
	std::unique_ptr<GUI::CCursor> cursor(GUI::CCursor::CreateFromFile(path.get()));
	// After a load failure the warning is added and the null cursor is still returned.
	if (cursor == nullptr)
	{
		Core::CCharString message("'");
		message.Append(path.get());
		message.Append("': could not load cursor. Using default cursor instead.");
		AddMessage(1, message.GetString());
	}
	return cursor;
}

CSkinUIElementsHandler::TNameParts
CSkinUIElementsHandler::MakeNameParts(std::initializer_list<const char*> parts)
{
	// The result is sized from the list's count and filled in order, so {"image", "_hover"} gives
	// two parts.
	TNameParts result(static_cast<int32_t>(parts.size()));
	int32_t i = 0;
	for (const char* part : parts)
		result[i++] = part;
	return result;
}

void CSkinUIElementsHandler::DescribeImageAttributes(const IAttributes& attributes, const char* first,
                                                     std::string& text)
{
	// Collects every attribute whose name starts with first, as name, NUL, value, NUL, in
	// iteration order. With first "image", the attributes image="a.png" and x="3" give
	// "image\0a.png\0". A null or empty first has length 0 and so matches every attribute.
	text.clear();
	const size_t length = std::strlen(first != nullptr ? first : "");
	std::unique_ptr<Containers::IConstValueIterator<const char*>> names(attributes.CreateNamesIterator());
	std::unique_ptr<Containers::IConstValueIterator<const char*>> values(attributes.CreateValuesIterator());
	// Names and values are walked in step, pairing the i-th name with the i-th value, and the loop
	// stops at whichever iterator ends first.
	for (names->First(), values->First(); !names->IsEnd() && !values->IsEnd(); names->Next(), values->Next())
	{
		const char* name = names->GetValue();
		if (std::strncmp(name, first != nullptr ? first : "", length) != 0)
			continue;
		// A NUL ends each name and value: no two sets of attributes give the same text.
		text.append(name).append(1, '\0');
		text.append(values->GetValue()).append(1, '\0');
	}
}

CSkinUIElementsHandler::TImageSearches&
CSkinUIElementsHandler::FindImageSearches(const std::string& described)
{
	// A search is many string operations per look, and a skin names the same few images again and
	// again. Paths are relative to the skin's folder. The texts a skin may give are long and its
	// elements many: what is remembered is bounded in bytes.
	const size_t kMaxRememberedBytes = 1 << 20;
	const char* root = m_Parser.GetRootFolderPath();
	// Everything remembered is dropped when the parser's file cache generation or root folder
	// changes, because the found paths depend on both, or once more than 1 << 20 bytes have been
	// counted. The check runs before any bytes are added, so the total can pass the bound by up to
	// one lookup's additions.
	if (m_ImagePathsGeneration != m_Parser.GetFileCacheGeneration() || m_ImagePathsRoot != root ||
	    m_ImageSearchBytes > kMaxRememberedBytes)
	{
		m_ImageSearches.clear();
		m_ImageSearchBytes = 0;
		m_ImagePathsGeneration = m_Parser.GetFileCacheGeneration();
		m_ImagePathsRoot.assign(root);
	}
	auto found = m_ImageSearches.find(described);
	if (found != m_ImageSearches.end())
		return found->second;
	// Only a description not seen before adds its size; the entry returned is default-made and is
	// filled later by FindImagePaths.
	m_ImageSearchBytes += described.size();
	return m_ImageSearches[described];
}

// Each part is followed by a NUL, and a null part counts as empty. {"image", "_hover"} gives
// "image\0_hover\0", and {"ab"} and {"a", "b"} give different keys.
void CSkinUIElementsHandler::JoinNameParts(const TNameParts& parts, std::string& key)
{
	key.clear();
	for (int32_t i = 0; i < parts.GetSize(); ++i)
		key.append(parts[i] != nullptr ? parts[i] : "").append(1, '\0');
}

const CSkinUIElementsHandler::SImagePaths&
CSkinUIElementsHandler::FindImagePaths(TImageSearches& searches, const IAttributes& attributes,
                                       const TNameParts& parts, const std::string& key)
{
	// A linear search by joined key within one attribute description; a hit skips every parser
	// lookup.
	for (const SImagePaths& search : searches)
		if (search.parts == key)
			return search;

	static const TNameParts kMaskSuffix = MakeNameParts({"_mask"});
	static const TNameParts kMouseMaskSuffixes = MakeNameParts({"_mouse", "_mask"});
	// Takes ownership of the path the parser allocated and frees it; a null result becomes an
	// empty string.
	auto text = [](char* path)
	{
		std::unique_ptr<char[]> owned(path);
		return std::string(owned != nullptr ? owned.get() : "");
	};
	SImagePaths paths;
	paths.parts = key;
	paths.image = text(m_Parser.FindFilePathAttribute(attributes, parts));
	// The masks are searched only when the image was found, so an element with no image still
	// stores an entry with three empty paths, and the miss is remembered as well.
	if (!paths.image.empty())
	{
		paths.mask = text(m_Parser.FindFilePathAttributeCombination(attributes, parts, kMaskSuffix));
		paths.mouseMask =
		    text(m_Parser.FindFilePathAttributeCombination(attributes, parts, kMouseMaskSuffixes));
	}
	// The callers ask for a fixed few name parts each.
	m_ImageSearchBytes += key.size() + paths.image.size() + paths.mask.size() + paths.mouseMask.size();
	searches.push_back(std::move(paths));
	// Returns the stored entry, not the moved-from local.
	return searches.back();
}

namespace
{

// The byte count for a w x h picture, or 0 when either side is not positive; 200 x 100 at 4 bytes
// a pixel is 80000.
size_t PixelBytes(const Core::C2DPoint& size, size_t bytesPerPixel)
{
	return size.x > 0 && size.y > 0 ? static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * bytesPerPixel : 0;
}

} // namespace

void CSkinUIElementsHandler::WarnImagePastBudget(const std::string& path, const Core::C2DPoint& size)
{
	const Graphics::CSkinPixelBudget& budget = GetPixelBudget();
	// The limit is shown in whole MiB and truncated by the shift, so 3 MiB plus a few bytes reads
	// as 3.
	const std::string text = "image '" + path + "' (" + std::to_string(size.x) + " x " + std::to_string(size.y) +
	                         " pixels) does not fit in the " + std::to_string(budget.GetLimit() >> 20) +
	                         " MiB the skin's images may take: it is left out";
	WarnOnce(text);
}

void CSkinUIElementsHandler::WarnImageMissing(const std::string& path)
{
	WarnOnce("image '" + path + "' is missing or cannot be read: it is not shown");
}

void CSkinUIElementsHandler::WarnOnce(const std::string& text)
{
	// NoteWarning returns false for a text already noted for the whole skin, so a warning raised
	// by many elements, or by a collection item and its parent, is shown once.
	if (!GetWholeSkinUI().NoteWarning(text))
		return;
	AddMessage(1, text.c_str());
	m_FirstWarnings.push_back(text);
}

ISkinUI& CSkinUIElementsHandler::GetWholeSkinUI() const
{
	// A handler with a parent skin reports to the parent and spends the parent's budget; otherwise
	// it uses its own skin.
	return m_ParentSkinUI != nullptr ? *m_ParentSkinUI : m_SkinUI;
}

Graphics::CSkinPixelBudget& CSkinUIElementsHandler::GetPixelBudget() const
{
	// A collection item's images count with the skin it belongs to.
	return GetWholeSkinUI().GetPixelBudget();
}

// Returns whether the image came with alpha. image and hitMask are nulled first and stay null on
// each failure; a refused image or mask is deleted here before returning.
bool CSkinUIElementsHandler::LoadImageFiles(const SImagePaths& paths, Graphics::ISharedImage*& image,
                                            Graphics::ISharedBitmap*& hitMask)
{
	image = nullptr;
	hitMask = nullptr;
	if (paths.image.empty())
		return false;
	Graphics::CGraphicResourcesManager& cache = m_Resources.GetGraphicResourcesManager();
	Graphics::CSkinPixelBudget& budget = GetPixelBudget();
	// Each file's pixels count once per skin, decoded here or found in the cache: a file that does
	// not fit is not even decoded.
	std::string key = paths.image;
	// The key pairs the image with its mask, so the same picture under two masks is counted twice,
	// while a repeat of the same pair is not counted again.
	key += '\0';
	key += paths.mask;
	bool alpha = false;
	{
		// A key already counted decodes without a limit, since its pixels are paid for; otherwise
		// decoding may take at most what remains. The limit holds only inside this block.
		const Graphics::CDecodeLimitScope limit(budget.IsCounted(key) ? SIZE_MAX : budget.GetRemaining());
		image = cache.GetMaskedImage(paths.image.c_str(), paths.mask.c_str(), &alpha);
		// If the scope refused something while an image came back, the refusal was the mask's, so
		// the mask file is named.
		if (limit.WasRefused())
			WarnImagePastBudget(image == nullptr ? paths.image : paths.mask, limit.GetRefusedSize());
		else if (image == nullptr)
			WarnImageMissing(paths.image);
		else if (!paths.mask.empty() && !budget.IsCounted(key))
		{
			// A mask that cannot be read leaves the image without it; the cache answers again from
			// what it remembers of the file.
			std::unique_ptr<Graphics::ISharedImage> mask(cache.GetImage(paths.mask.c_str(), nullptr));
			if (mask == nullptr && !limit.WasRefused())
				WarnImageMissing(paths.mask);
		}
	}
	if (image == nullptr)
		return false;
	// Four bytes a pixel. When Take refuses, the decoded image is deleted and the call fails after
	// a warning.
	if (!budget.Take(key, PixelBytes(image->GetSize(), 4)))
	{
		WarnImagePastBudget(paths.image, image->GetSize());
		delete image;
		image = nullptr;
		return false;
	}
	// The hit mask, one byte a pixel, counts as well; without it the widget is hit all over.
	const bool ownAlpha = alpha && paths.mouseMask.empty();
	const std::string& maskFile = ownAlpha ? paths.image : paths.mouseMask;
	// With no alpha and no mouse mask file, no hit mask is made and false is returned.
	if (maskFile.empty())
		return alpha;
	// The "alpha" or "mouse" prefix keeps a hit mask's budget entry apart from the image key built
	// from the same file.
	const std::string maskKey = std::string(ownAlpha ? "alpha" : "mouse") + '\0' + maskFile;
	{
		const Graphics::CDecodeLimitScope limit(budget.IsCounted(maskKey) ? SIZE_MAX : budget.GetRemaining());
		hitMask = ownAlpha ? cache.GetAlphaMask(maskFile.c_str()) : cache.GetBitmap(maskFile.c_str());
		if (limit.WasRefused())
			WarnImagePastBudget(maskFile, limit.GetRefusedSize());
		else if (hitMask == nullptr && !ownAlpha)
			WarnImageMissing(maskFile);
	}
	// One byte a pixel. A refused hit mask is deleted, but the image stays loaded and alpha is
	// still returned.
	if (hitMask != nullptr && !budget.Take(maskKey, PixelBytes(hitMask->GetSize(), 1)))
	{
		WarnImagePastBudget(maskFile, hitMask->GetSize());
		delete hitMask;
		hitMask = nullptr;
	}
	return alpha;
}

bool CSkinUIElementsHandler::LoadImageAttribute(const IAttributes& attributes, const TNameParts& parts,
                                                Graphics::ISharedImage*& image,
                                                Graphics::ISharedBitmap*& hitMask)
{
	// The description uses the attributes prefixed by the first part. m_ImageAttributes and
	// m_ImageKey are reused buffers that every call overwrites.
	DescribeImageAttributes(attributes, parts.GetSize() > 0 ? parts[0] : "", m_ImageAttributes);
	JoinNameParts(parts, m_ImageKey);
	return LoadImageFiles(FindImagePaths(FindImageSearches(m_ImageAttributes), attributes, parts, m_ImageKey),
	                      image, hitMask);
}

bool CSkinUIElementsHandler::LoadNamedImage(const IAttributes& attributes, const char* name,
                                            Graphics::ISharedImage*& image, Graphics::ISharedBitmap*& hitMask)
{
	return LoadImageAttribute(attributes, MakeNameParts({name}), image, hitMask);
}

template <class ImageSet>
void CSkinUIElementsHandler::LoadLookImages(ImageSet& images, const IAttributes& attributes)
{
	// The plain image first: the other looks fall back to its file. The five read the same attributes.
	struct SLook
	{
		SLook(std::initializer_list<const char*> names, int index) : parts(MakeNameParts(names)), look(index)
		{
			JoinNameParts(parts, key);
		}
		TNameParts parts;
		std::string key;
		int look;
	};
	// Look numbers: disabled 0, normal 1, focus 2, hover 3, pushed 4, the same numbers
	// BeginParamTextControl uses for its text colours. Being static, the parts and keys are joined
	// once for each ImageSet type.
	static const SLook kLooks[] = {{{"image"}, 1},
	                               {{"image", "_disabled"}, 0},
	                               {{"image", "_hover"}, 3},
	                               {{"image", "_focus"}, 2},
	                               {{"image", "_pushed"}, 4}};
	// All five names begin with "image", so one description and one remembered search list serve
	// every look.
	DescribeImageAttributes(attributes, "image", m_ImageAttributes);
	TImageSearches& searches = FindImageSearches(m_ImageAttributes);
	for (const SLook& look : kLooks)
	{
		// The lambda looks up with the look's precomputed key rather than rejoining the parts it
		// is handed.
		auto load = [this, &searches, &look](const IAttributes& a, const TNameParts& parts,
		                                     Graphics::ISharedImage*& image,
		                                     Graphics::ISharedBitmap*& hitMask)
		{ return LoadImageFiles(FindImagePaths(searches, a, parts, look.key), image, hitMask); };
		SkinEngine::LoadStateImage(images, load, attributes, look.parts, look.look);
	}
}

bool CSkinUIElementsHandler::LoadPushableStateImages(
    DataModel::GUIWidgets::CPushableImageWidgetGraphics& painter, const IAttributes& attributes)
{
	LoadLookImages(painter, attributes);
	// Sized after all five looks have been tried, from whichever images loaded; the call always
	// returns true.
	painter.FitSizeToImages();
	return true;
}

void CSkinUIElementsHandler::LoadLookStrips(DataModel::GUIWidgets::CParamKnobGraphics& painter,
                                            const IAttributes& attributes)
{
	LoadLookImages(painter, attributes);
	painter.FitSizeToImages();
}

} // namespace SkinEngine
} // namespace Pellix
