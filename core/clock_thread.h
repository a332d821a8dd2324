#pragma once
// What the drawing code needs of the clock thread.

// Waits (briefly) until the clock thread has finished any drawing it began,
// so that a caller may change what the clock draws over.
void VXClearClock();
