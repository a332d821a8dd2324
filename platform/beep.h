#pragma once
// The beep: the terminal bell, logged headless.
namespace platform {
void DosBeep(int hz, int ms);
}  // namespace platform
