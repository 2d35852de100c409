// The images of the plug-in's default skin, drawn by the generator into "Skins/images/" of the data
// folder. The list below is what a skin may name (paths are relative to "Skins/"):
//
//   name                        frame     frames  strip      used for
//   images/background.png       1000x640      1             the editor's whole face (panel layout below)
//   images/knob_mid.png           48x48      64  vertical   IMAGE_PARAM_KNOB, mid section (teal)
//   images/knob_side.png          48x48      64  vertical   IMAGE_PARAM_KNOB, side section (amber)
//   images/knob_global.png        48x48      64  vertical   IMAGE_PARAM_KNOB, global controls (blue)
//   images/knob_mid_bipolar.png   48x48      65  vertical   the same three for bipolar values (gains,
//   images/knob_side_bipolar.png  48x48      65  vertical     Center): the arc runs from twelve
//   images/knob_global_bipolar.png 48x48     65  vertical     o'clock, frame 32 is the centre
//   images/switch.png             32x18       2  vertical   IMAGE_PARAM_BUTTON over an Off/On or
//   images/switch_hover.png       32x18       2  vertical     two-label switch: frame 0 off, 1 on
//   images/button.png             80x22       1             IMAGE_ACTION_BUTTON and
//   images/button_hover.png       80x22       1               IMAGE_PARAM_TOGGLE_SWITCH states
//   images/button_pushed.png      80x22       1               (normal, mouse over, pushed, disabled);
//   images/button_disabled.png    80x22       1               the caption is a TEXT on top
//   images/meter.png              10x122     31  vertical   IMAGE_PARAM_METER of a peak in dB: frame k
//                                                             lights k segments from the bottom
//   images/meter_gr.png           10x122     31  vertical   IMAGE_PARAM_METER of a compression in dB
//                                                             (0 at rest): frame k lights 30 - k
//                                                             segments from the top
//   images/clip.png               14x14       2  vertical   clip light: frame 0 off, 1 on
//   images/grid_line.png           1x192      1             a frequency line of the response graph
//
// Knob frames turn clockwise over 270 degrees, from seven to five o'clock; frame i shows the
// position i / 63 (i / 64 on the bipolar strips). Panels of the background (x, y, width, height): header 0,0,1000,40; response
// graph 12,50,740,230 (its plot area inset 1 px); global controls 764,50,224,230; mid section
// 12,292,482,336 and side section 506,292,482,336, each with its colour in a 4 px stripe on top.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tools
{
namespace SkinArt
{

struct SImageParams
{
	const char* m_Name;
	int m_FrameWidth;
	int m_FrameHeight;
	int m_Frames;
};

// Every image the generator draws, in the order it writes them. Strips are vertical: the file is
// m_FrameWidth wide and m_FrameHeight x m_Frames high.
const std::vector<SImageParams>& GetImageParams();

// The PNG file of one image of the list; empty for a name not in the list.
std::vector<uint8_t> DrawImagePNG(const std::string& name);

// Writes every image into folder (created when missing). Returns false with a message on the first
// failure.
bool WriteSkinImages(const std::string& folder, std::string& error);

} // namespace SkinArt
} // namespace Tools
