#include "Pellix/Graphics/DefaultFont.h"

#include "Pellix/Graphics/CFont.h"
#include "Pellix/Graphics/CFontManager.h"
#include "StandIn/CoreText/CTFont.h"
#include "StandIn/CoreText/CTFontFiles.h"

namespace Pellix
{
namespace Graphics
{

namespace
{

// The user-interface font type of the platform call.
constexpr uint32_t kSystemUIFontType = 2;

struct SSystemUIFont
{
	SSystemUIFont() : font(CTFontCreateUIFontForLanguage(kSystemUIFontType, 0.0, nullptr)) {}
	~SSystemUIFont() { CFRelease(font); }
	CTFontHandle font;
};

CSharedFont& MakeDefaultFont()
{
	CFont temporary(GetSystemUIFont());
	// The manager is made before the font, so it is destroyed after it at exit.
	CFontManager& manager = CFontManager::GetInstance();
	static CSharedFont s_Font(manager, temporary);
	return s_Font;
}

} // namespace

CTFontHandle GetSystemUIFont()
{
	static SSystemUIFont s_Font;
	CFRetain(s_Font.font);
	return s_Font.font;
}

IFont& GetDefaultFont()
{
	static CSharedFont& s_Font = MakeDefaultFont();
	// Its native font stays in the manager for the whole process.
	static CTFontHandle s_Native = s_Font.GetNativeFont();
	(void)s_Native;
	return s_Font;
}

const IFontDescription& GetDefaultFontDescription()
{
	return GetDefaultFont();
}

bool LoadFontFile(const char* path)
{
	return CTFontRegisterFile(path);
}

void UnloadFontFile(const char* path)
{
	CTFontUnregisterFile(path);
}

} // namespace Graphics
} // namespace Pellix
