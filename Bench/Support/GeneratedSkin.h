// The 300-element skin of the skin benchmarks: SKIN, an action, a COLUMN, then alternately a ROW of 12
// widgets and a TABLE of 3 TABLE_ROWs of 4 widgets; the widgets alternately an image (every third one
// stretched to 20 × 16) and an invisible action button. A 10 × 10 opaque "img.png" lies beside it.
#pragma once

#include "Graphics/ImageFileWriting.h"
#include "Support/BenchFiles.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace PellixBench
{

constexpr int kGeneratedSkinElements = 300;

inline std::string GeneratedSkinWidget(int n)
{
	if (n % 2 == 1)
		return "<INVISIBLE_ACTION_BUTTON action='act' width='12' height='12'/>";
	if (n % 3 == 0)
		return "<IMAGE image='img.png' stretch='true' width='20' height='16'/>";
	return "<IMAGE image='img.png'/>";
}

// Written once per process; the path of the skin file.
inline const std::string& GeneratedSkinPath()
{
	static std::string path;
	if (!path.empty())
		return path;
	std::string text = "<SKIN width='800' height='600' background_color='#202020'>\n"
	                   "<FUNCTION_INVOKE_ACTION id='act' function='OpenUrl' arg_url=\"'x'\"/>\n"
	                   "<COLUMN spacing='3' margin='4'>\n";
	int count = 3;
	int n = 0;
	for (int block = 0; count < kGeneratedSkinElements; ++block)
	{
		if (block % 2 == 0)
		{
			text += "<ROW spacing='2' h_align='left'>\n";
			++count;
			for (int k = 0; k < 12 && count < kGeneratedSkinElements; ++k, ++count)
				text += "  " + GeneratedSkinWidget(n++) + "\n";
			text += "</ROW>\n";
			continue;
		}
		text += "<TABLE spacing='2' h_align='left'>\n";
		++count;
		for (int row = 0; row < 3 && count < kGeneratedSkinElements; ++row)
		{
			text += " <TABLE_ROW>\n";
			++count;
			for (int k = 0; k < 4 && count < kGeneratedSkinElements; ++k, ++count)
				text += "  " + GeneratedSkinWidget(n++) + "\n";
			text += " </TABLE_ROW>\n";
		}
		text += "</TABLE>\n";
	}
	text += "</COLUMN>\n</SKIN>\n";
	path = WriteBenchFile("skin.xml", text);
	if (!PellixTest::WriteRGBAPNG(path.substr(0, path.rfind('/') + 1) + "img.png", 10, 10,
	                              std::vector<std::uint8_t>(400, 255)))
		std::abort();
	return path;
}

} // namespace PellixBench
