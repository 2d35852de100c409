// Every property-list value of the stand-in in one include.
#pragma once

#include "StandIn/CoreFoundation/CFArray.h"
#include "StandIn/CoreFoundation/CFData.h"
#include "StandIn/CoreFoundation/CFDictionary.h"
#include "StandIn/CoreFoundation/CFNumber.h"
#include "StandIn/CoreFoundation/CFObject.h"
#include "StandIn/CoreFoundation/CFString.h"
#include "StandIn/CoreFoundation/CFURL.h"
