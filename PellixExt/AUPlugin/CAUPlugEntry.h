// The plug-in's only exported symbol: the component entry through which a host opens instances and
// makes every later call on them.
#pragma once

#include "StandIn/AudioUnit/AUComponent.h"

// Open (-1) builds and stores a new instance; every other selector goes to the instance in
// `storage`. Exceptions become the result: allocation failure -108, a status thrown as an int or a
// short as itself, anything else -1.
extern "C" __attribute__((visibility("default"))) OSStatus CAUPlugEntry(ComponentParameters* params,
                                                                        void* storage);
