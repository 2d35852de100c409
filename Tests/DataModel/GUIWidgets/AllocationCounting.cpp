// The widget tests bound what a draw may allocate with the same replacement of operator new as the
// DSP tests.
#include "Audio/DSP/AllocationCounter.cpp"
