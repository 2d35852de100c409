// Foundation's plain types: counts and indexes, and the geometry of windows and views (y grows upwards,
// in doubles). The method type strings name the geometry as {CGPoint=dd}, {CGSize=dd} and
// {CGRect={CGPoint=dd}{CGSize=dd}}.
#pragma once

typedef long NSInteger;
typedef unsigned long NSUInteger;

struct NSPoint
{
	double x;
	double y;
};

struct NSSize
{
	double width;
	double height;
};

struct NSRect
{
	NSPoint origin;
	NSSize size;
};

inline NSPoint NSMakePoint(double x, double y)
{
	return NSPoint{x, y};
}

inline NSRect NSMakeRect(double x, double y, double width, double height)
{
	return NSRect{{x, y}, {width, height}};
}
