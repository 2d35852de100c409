// bandora-skinart: draws the default skin's images, makes the user manual and writes the legal texts
// into the plug-in's data folder. The build runs it before it copies Resources/ there.

#include "Tools/SkinArt/LegalFiles.h"
#include "Tools/SkinArt/ManualPDF.h"
#include "Tools/SkinArt/OutputFile.h"
#include "Tools/SkinArt/SkinImages.h"

#include "Pellix/System/ReadRegularFile.h"

#include <cstdio>
#include <string>
#include <vector>

#ifndef BANDORA_VERSION
// The fallback version string passed to WriteLegalFiles when the build defines none.
#define BANDORA_VERSION "0"
#endif

namespace
{

const char kUsage[] =
    "Usage: bandora-skinart --data FOLDER --manual TEXT [--doc-root FOLDER]\n"
    "  Writes FOLDER/Skins/images/*.png, FOLDER/manual.pdf made from the TEXT file, and\n"
    "  FOLDER/Legal (NOTICE.txt, THIRD-PARTY.txt and the packages' copyright files found\n"
    "  under --doc-root, /usr/share/doc by default). Files whose bytes are unchanged are not\n"
    "  rewritten.\n";

// Reports on stderr and returns exit status 1. Usage errors return 2 instead.
int Fail(const std::string& message)
{
	std::fprintf(stderr, "bandora-skinart: %s\n", message.c_str());
	return 1;
}

} // namespace

int main(int argc, char** argv)
{
	using namespace Tools::SkinArt;
	std::string data;
	std::string manual;
	std::string docRoot = "/usr/share/doc";
	// Each option takes the next argument as its value, and a repeated option keeps its last
	// value. An unknown option, or one with no value after it, prints the usage and exits with 2.
	for (int i = 1; i < argc; ++i)
	{
		const std::string option = argv[i];
		if (option == "--help")
		{
			std::fputs(kUsage, stdout);
			return 0;
		}
		if (i + 1 >= argc || (option != "--data" && option != "--manual" && option != "--doc-root"))
		{
			std::fputs(kUsage, stderr);
			return 2;
		}
		// The pre-increment consumes the value, so the next pass reads the following option.
		const std::string value = argv[++i];
		(option == "--data" ? data : option == "--manual" ? manual : docRoot) = value;
	}
	if (data.empty() || manual.empty())
	{
		std::fputs(kUsage, stderr);
		return 2;
	}

	std::vector<char> text;
	// The text is read with kMaxManualBytes as its bound.
	if (Pellix::System::ReadRegularFile(manual.c_str(), kMaxManualBytes, text) != Pellix::System::kFileReadOK)
		return Fail("cannot read the manual text '" + manual + "' (at most " + std::to_string(kMaxManualBytes) +
		            " bytes)");
	std::string error;
	std::string pdf;
	if (!MakeManualPDF(std::string(text.begin(), text.end()), "Rurideza Bandora User Manual", pdf, error))
		return Fail(manual + ": " + error);
	// The PDF is built before anything is written, so a bad manual text leaves the folder
	// untouched. The writes then run in order (images, manual, legal files) and stop at the first
	// failure.
	if (!WriteSkinImages(data + "/Skins/images", error) || !WriteFileIfChanged(data + "/manual.pdf", pdf, error) ||
	    !WriteLegalFiles(data, BANDORA_VERSION, docRoot, error))
		return Fail(error);
	return 0;
}
