/*
 * Makes the program's sounds and holds the caller while they last. A single beep rings the
 * terminal bell; a tune goes to the Linux console's tone generator, to an external player as a
 * temporary WAV file, or to one bell. The log and the bell's rate limit share one mutex, which is
 * released before any sound or wait. Headless, a tune becomes single beeps and so falls under the
 * same rate limit.
 */
#include "platform/beep.h"

#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/clock.h"
#include "platform/process.h"
#include "platform/result_codes.h"
#include "platform/terminal.h"
#include "platform/video_internal.h"

namespace platform {
namespace {
std::mutex beep_mutex;
// Means something only once rang is true. A clock that starts at 0 would otherwise make the first
// beep look too close to an earlier bell.
int64_t last_bell_ms = 0;
bool rang = false;

bool audible(int frequency) { return frequency >= 37 && frequency <= 32767; }

// Under beep_mutex.
void log_beep(int frequency, int duration_ms) {
  if (const char* log = std::getenv("FOLDRIX_BEEP_LOG"); log && *log) {
    if (FILE* f = std::fopen(log, "a")) {
      std::fprintf(f, "BEEP %d %d\n", frequency, duration_ms);
      std::fclose(f);
    }
  }
}

int tune_length_ms(const std::vector<Tone>& tones) {
  int total = 0;
  for (const Tone& t : tones) total += t.duration_ms > 0 ? t.duration_ms : 0;
  return total;
}

// The terminal's descriptor when it is a Linux virtual console, else -1.
int console_fd() {
  const int fd = terminal_input_fd();
  if (fd < 0) return -1;
  char type = 0;
  // Only the success of the request counts, not the keyboard type it returns: other terminals
  // refuse it.
  return ::ioctl(fd, KDGKBTYPE, &type) == 0 ? fd : -1;
}

void play_on_console(int fd, const std::vector<Tone>& tones) {
  constexpr long timer_hz = 1193180;
  for (const Tone& t : tones) {
    if (t.duration_ms <= 0) continue;
    if (audible(t.frequency)) {
      // The request takes the length in the upper bits and the tone's period in timer ticks in the
      // lower 16. For 1000 Hz and 100 ms that is 100 << 16 plus 1193. The audible test rules out a
      // division by zero and keeps the period within 16 bits, at most 32248 for 37 Hz.
      const unsigned long arg =
          (static_cast<unsigned long>(t.duration_ms) << 16) | static_cast<unsigned long>(timer_hz / t.frequency);
      ::ioctl(fd, KDMKTONE, arg);
    }
    // The tone request returns at once, so this wait spaces the notes; a rest is the wait alone.
    DosSleep(t.duration_ms);
  }
}

// Low byte first, as WAV requires on any machine: 22050 (0x5622) becomes 0x22, 0x56.
void put16(std::string& s, uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}
void put32(std::string& s, uint32_t v) {
  put16(s, static_cast<uint16_t>(v & 0xFFFF));
  put16(s, static_cast<uint16_t>(v >> 16));
}

}  // namespace

int DosBeep(int frequency, int duration_ms) {
  const bool sound = audible(frequency);
  bool ring = false;
  {
    std::lock_guard<std::mutex> lock(beep_mutex);
    log_beep(frequency, duration_ms);
    if (sound) {
      int64_t now = now_ms();
      // Beeps at 0, 300 and 500 ms ring, stay silent and ring. A silent one does not move
      // last_bell_ms, so steady beeping cannot put the bell off for good.
      if (!rang || now - last_bell_ms >= 500) {
        rang = true;
        last_bell_ms = now;
        ring = true;
      }
    }
  }
  if (ring) detail::terminal_bell();
  if (duration_ms > 0) DosSleep(duration_ms);
  return sound ? rc_os::NO_ERROR : rc_os::INVALID_PARAMETER;
}

std::string tune_player() {
  for (const char* name : {"pw-play", "paplay", "aplay"}) {
    std::string path = find_program(name);
    if (!path.empty()) return path;
  }
  return {};
}

std::string tune_wav(const std::vector<Tone>& tones) {
  constexpr double pi = 3.14159265358979323846;
  constexpr double amplitude = 0.3 * 32767;
  std::string samples;
  for (const Tone& t : tones) {
    // A 100 ms note has 100 * 22050 / 1000 = 2205 samples; a length of zero or less has none.
    const long count = t.duration_ms > 0 ? static_cast<long>(t.duration_ms) * tune_sample_rate / 1000 : 0;
    for (long i = 0; i < count; ++i) {
      double v = audible(t.frequency) ? amplitude * std::sin(2 * pi * t.frequency * i / tune_sample_rate) : 0;
      put16(samples, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v))));
    }
  }
  std::string wav = "RIFF";
  // The size counts what follows this field: 36 header bytes plus the samples. A 100 ms tune has
  // 4410 sample bytes, so 4446 is written.
  put32(wav, static_cast<uint32_t>(36 + samples.size()));
  wav += "WAVEfmt ";
  put32(wav, 16);
  put16(wav, 1);  // PCM
  put16(wav, 1);  // mono
  put32(wav, tune_sample_rate);
  put32(wav, tune_sample_rate * 2);
  put16(wav, 2);
  put16(wav, 16);
  wav += "data";
  put32(wav, static_cast<uint32_t>(samples.size()));
  return wav + samples;
}

int play_tune_with(const std::string& player, const std::vector<Tone>& tones) {
  const char* tmp = std::getenv("TMPDIR");
  std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/foldrix-tune-XXXXXX.wav";
  // The 4 is the length of ".wav", which must stay behind the replaced X's. The call writes the
  // chosen name back into name.
  const int fd = ::mkstemps(name.data(), 4);
  if (fd < 0) return -1;
  const bool written = write_all(fd, tune_wav(tones));
  const bool closed = ::close(fd) == 0;
  int status = -1;
  // The player runs only when the whole file was written and closed without error; otherwise the
  // status stays -1.
  if (written && closed) {
    ChildOptions options;
    options.null_input = true;
    options.output_append = "/dev/null";
    options.null_errors = true;
    status = run_program({player, name}, options);
  }
  ::unlink(name.c_str());
  return status;
}

void play_tune(const std::vector<Tone>& tones) {
  if (headless()) {
    for (const Tone& t : tones) DosBeep(t.frequency, t.duration_ms);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(beep_mutex);
    for (const Tone& t : tones) log_beep(t.frequency, t.duration_ms);
  }
  if (const int fd = console_fd(); fd >= 0) {
    play_on_console(fd, tones);
    return;
  }
  // Taken before the player is looked for, so the search and the playing both count towards the
  // tune's length and only the remainder is slept.
  const int64_t start = now_ms();
  const std::string player = tune_player();
  if (player.empty() || play_tune_with(player, tones) != 0) detail::terminal_bell();
  // The tune lasts its time whatever was heard.
  const int64_t left = tune_length_ms(tones) - (now_ms() - start);
  if (left > 0) DosSleep(left);
}

}  // namespace platform
