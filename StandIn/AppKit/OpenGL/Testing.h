// What tests set and read of the OpenGL stand-in: how many samples the renderer offers, whether
// OpenGL is there at all, and the attribute lists asked for. On the GUI thread.
#pragma once

#include <cstdint>
#include <vector>

namespace StandIn
{
namespace AppKit
{
namespace Testing
{
namespace GL
{

// Formats asking for more samples than this are refused; 4 by default.
void SetSupportedSamples(int samples);
// False refuses every pixel format (and so every context); true by default.
void SetAvailable(bool available);
// Every list given to initWithAttributes:, oldest first, each up to and with its terminating 0.
std::vector<std::vector<uint32_t>> AttributeLists();
// Back to 4 samples, available, and no lists recorded.
void Reset();

} // namespace GL
} // namespace Testing
} // namespace AppKit
} // namespace StandIn
