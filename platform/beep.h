#pragma once
// The speaker: the terminal bell, and FOLDRIX_BEEP_LOG for tests.
namespace platform {

// Beeps at frequency Hz for duration ms and holds the caller for that long.
// The bell rings at most twice a second; a frequency outside 37..32767 (a
// rest) is silent but still lasts its time. With FOLDRIX_BEEP_LOG every call
// is appended to that file as "BEEP <hz> <ms>". Answers 0, or 87 for a
// frequency outside the range.
int DosBeep(int frequency, int duration_ms);

// The one refusal of the program: a key, click or command that means
// nothing where it is used rings 1000 Hz for 100 ms and changes nothing.
inline void refusal_beep() { DosBeep(1000, 100); }
}  // namespace platform
