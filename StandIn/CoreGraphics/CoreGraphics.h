// Every part of the 2-D drawing stand-in in one include.
#pragma once

#include "StandIn/CoreGraphics/CGBitmapContext.h"
#include "StandIn/CoreGraphics/CGColorSpace.h"
#include "StandIn/CoreGraphics/CGContext.h"
#include "StandIn/CoreGraphics/CGDrawing.h"
#include "StandIn/CoreGraphics/CGGeometry.h"
#include "StandIn/CoreGraphics/CGWindowContext.h"
