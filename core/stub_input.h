#pragma once
// Stand-in for the input threads and key readers until they exist: the
// keyboard semaphore, the key reader KbdIn and the mouse switch.
#include "platform/threads.h"

// Set while somebody else (a child program, a reader) owns the keyboard.
extern platform::RamSem kbd_sem;

// The next key code. The stand-in takes keys queued by stub_push_key first,
// then reads the keyboard (platform::KbdCharIn).
int KbdIn();

// Mouse switch: VXDisableMouse answers 0 when it switched the mouse off,
// -1 when it was off already; VXEnableMouse switches it on.
int VXDisableMouse();
void VXEnableMouse();

// Test control of the stand-in.
void stub_push_key(int code);
int stub_pending_keys();
bool stub_mouse_on();
void stub_set_mouse(bool on);
