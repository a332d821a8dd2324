// A small stand-in for libFuzzer where its runtime is missing: mutates the
// seed inputs in-process for a given time, under AddressSanitizer.
//   fuzz_folxpro SECONDS SEED...
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "profile_vocabulary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: fuzz_folxpro SECONDS [SEED...]\n");
    return 2;
  }
  // Text that is not a number counts as 0 seconds, so the loop body never runs.
  const double seconds = std::atof(argv[1]);
  std::vector<std::string> pool;
  for (int i = 2; i < argc; ++i) {
    // A seed that cannot be opened joins the pool as an empty string.
    std::ifstream in(argv[i], std::ios::binary);
    pool.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  if (pool.empty()) pool.emplace_back("enter : beep ;");
  // The fixed seed repeats the same sequence of choices; only the number of runs depends on the
  // clock.
  std::mt19937_64 rng(12345);
  auto pick = [&rng](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(rng() % n); };
  const auto table = keyword_table();
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  long runs = 0;
  while (std::chrono::steady_clock::now() < end) {
    std::string s = pool[pick(pool.size())];
    const int edits = 1 + static_cast<int>(pick(8));
    for (int e = 0; e < edits; ++e) {
      // The position may equal the length, which lets the insertions append and makes the erase
      // remove nothing.
      const size_t at = pick(s.size() + 1);
      switch (pick(6)) {
        case 0:
          if (!s.empty()) s[pick(s.size())] = static_cast<char>(rng());
          break;
        case 1:
          s.insert(at, 1, static_cast<char>(rng()));
          break;
        case 2:
          s.erase(at, pick(16));
          break;
        case 3:
          s.insert(at, std::string(" ") + table[pick(keyword_count)].name + " ");
          break;
        case 4: {
          const std::string& other = pool[pick(pool.size())];
          const size_t from = pick(other.size() + 1);
          s.insert(at, other.substr(from, pick(200)));
          break;
        }
        case 5:
          // The literal holds nine characters, so index 9 picks its terminating zero and puts a
          // zero byte into the input.
          s.insert(at, std::string(1 + pick(4), "\"';\n(),#\\"[pick(10)]));
          break;
      }
    }
    // Splicing from the pool makes inputs grow from one generation to the next; this bounds them.
    if (s.size() > 70000) s.resize(70000);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    // About one input in 64 becomes material for later edits, until the pool holds 256.
    if (pick(64) == 0 && pool.size() < 256) pool.push_back(s);
    ++runs;
  }
  std::printf("fuzz loop: %ld inputs in %.0f s\n", runs, seconds);
  return 0;
}
