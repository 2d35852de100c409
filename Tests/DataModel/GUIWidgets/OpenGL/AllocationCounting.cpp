// The 3-D tests count allocations with the same replacement of operator new as the DSP tests.
#include "Audio/DSP/AllocationCounter.cpp"
