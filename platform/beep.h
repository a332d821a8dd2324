#pragma once
// The speaker: the terminal bell, the tunes, and FOLDRIX_BEEP_LOG for tests.
#include <string>
#include <vector>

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

// One note of a tune; a frequency outside 37..32767 is a rest.
struct Tone {
  int frequency = 0;
  int duration_ms = 0;
};

// Plays a tune and holds the caller until its last note has ended. Every
// note goes to FOLDRIX_BEEP_LOG as DosBeep logs it. Headless each note is
// a DosBeep. On a terminal the tune is heard: on the Linux console through
// its tone generator; else, when a sound player is found along PATH
// (tune_player), as one WAV file the player is handed; else the bell rings
// once for the whole tune.
void play_tune(const std::vector<Tone>& tones);

// The first of pw-play, paplay and aplay found along PATH, or "".
std::string tune_player();
// The tune as a WAV file: 16-bit mono PCM at tune_sample_rate, a sine for
// each note, silence for a rest.
inline constexpr int tune_sample_rate = 22050;
std::string tune_wav(const std::vector<Tone>& tones);
// Hands the tune's WAV file to player (by argument vector, standard streams
// on /dev/null) and waits for it; the file is removed afterwards. Answers
// the player's exit status, -1 when the file or the player could not be
// had.
int play_tune_with(const std::string& player, const std::vector<Tone>& tones);

}  // namespace platform
