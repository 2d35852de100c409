#include "Pellix/System/UserPreferencesFolder.h"

#include "Pellix/System/CFilePath.h"

#include <cstdlib>

namespace Pellix
{
namespace System
{

namespace
{
// Relative or empty values are ignored, as the desktop conventions ask: they would make the folder
// depend on the host's current folder.
const char* GetAbsoluteVariable(const char* name)
{
	const char* value = std::getenv(name);
	return value != nullptr && value[0] == '/' ? value : nullptr;
}
} // namespace

void GetUserPreferencesFolder(char*& path)
{
	path = nullptr;
	if (const char* config = GetAbsoluteVariable("XDG_CONFIG_HOME"))
	{
		CFilePath folder(config);
		path = folder.Detach();
		return;
	}
	if (const char* home = GetAbsoluteVariable("HOME"))
	{
		CFilePath folder(home);
		folder.Append(".config");
		path = folder.Detach();
	}
}

} // namespace System
} // namespace Pellix
