// The call log of a drawing context: tests switch it on and compare the whole sequence of calls made
// on the context.
//
// Line format (stable; later kinds of calls add lines of the same shape):
//   one line per call that changes the context or draws, in call order, lines separated by "\n";
//   the call's name without its "CGContext" prefix, then its numeric arguments in order, each after
//   one space and printed with "%.9g"; points as x then y, rectangles as x, y, width, height,
//   transforms as a, b, c, d, tx, ty, flags as 0 or 1. Queries (CTM, clip box) are not logged.
//   Examples: "SetRGBStrokeColor 1 0 0.501960814 1", "StrokeLineSegments 10.5 20.5 14.5 20.5",
//   "FillRect 0 0 4 4", "SaveGState".
#pragma once

#include "StandIn/CoreGraphics/CGGeometry.h"

#include <cstddef>
#include <initializer_list>
#include <string>

namespace StandIn
{
namespace CoreGraphics
{

class CCGCallRecorder
{
public:
	void Add(const char* name, std::initializer_list<double> numbers = {});
	// Logs a call whose arguments are a list of points.
	void AddPoints(const char* name, const CGDPoint* points, size_t count);
	// The lines recorded so far; the log is emptied.
	std::string Take();

private:
	void Begin(const char* name);
	void AddNumber(double value);

	std::string m_Text;
};

} // namespace CoreGraphics
} // namespace StandIn
