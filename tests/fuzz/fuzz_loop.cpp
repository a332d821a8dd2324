// A small stand-in for libFuzzer where its runtime is missing: mutates the
// seed inputs in-process for a given time, under AddressSanitizer.
//   fuzz_TARGET SECONDS [-dict=FILE] SEED...
// The dictionary has libFuzzer's form: one "word" a line, \xNN escapes.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// The word runs from the first quote to the last one on the line, so a name before it is dropped
// and quotes inside it stay. A line with no quote, or with just one (open and close then meet),
// gives no word.
std::vector<std::string> read_dictionary(const std::string& path) {
  std::vector<std::string> words;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    const size_t open = line.find('"');
    const size_t close = line.rfind('"');
    if (open == std::string::npos || close <= open) continue;
    std::string word;
    for (size_t i = open + 1; i < close; ++i) {
      // Both hex digits must lie before the closing quote. In "\x1b" the escape starts at 1 and
      // the quote is at 5, so 4 < 5 holds; a shorter one is copied as it stands.
      if (line[i] == '\\' && i + 3 < close && line[i + 1] == 'x') {
        word += static_cast<char>(std::stoi(line.substr(i + 2, 2), nullptr, 16));
        i += 3;
      } else {
        word += line[i];
      }
    }
    words.push_back(word);
  }
  return words;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s SECONDS [-dict=FILE] [SEED...]\n", argv[0]);
    return 2;
  }
  const double seconds = std::atof(argv[1]);
  std::vector<std::string> pool;
  std::vector<std::string> words;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("-dict=", 0) == 0) {
      words = read_dictionary(arg.substr(6));
      continue;
    }
    std::ifstream in(arg, std::ios::binary);
    pool.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // With no seeds, one empty input keeps pool[pick(0)] from reading past an empty pool, as pick
  // answers 0 for a count of 0.
  if (pool.empty()) pool.emplace_back();
  if (words.empty()) words = {"\x1b", "{", "}", "\n", "\r\n", "0", "\\", "\xFF"};
  // The fixed seed gives each run the same row of random choices; only the time limit decides how
  // far it gets.
  std::mt19937_64 rng(12345);
  auto pick = [&rng](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(rng() % n); };
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  long runs = 0;
  while (std::chrono::steady_clock::now() < end) {
    std::string s = pool[pick(pool.size())];
    const int edits = 1 + static_cast<int>(pick(8));
    for (int e = 0; e < edits; ++e) {
      // One more than the size, so that an edit can also land at the very end, and an empty input
      // still has position 0.
      const size_t at = pick(s.size() + 1);
      switch (pick(5)) {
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
          s.insert(at, words[pick(words.size())]);
          break;
        case 4: {
          const std::string& other = pool[pick(pool.size())];
          const size_t from = pick(other.size() + 1);
          s.insert(at, other.substr(from, pick(200)));
          break;
        }
      }
    }
    // Mutated inputs go back into the pool and grow from there, so the length is capped.
    if (s.size() > 70000) s.resize(70000);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    // About one input in 64 is kept as a new seed, whatever the target did with it.
    if (pick(64) == 0 && pool.size() < 256) pool.push_back(s);
    ++runs;
  }
  std::printf("fuzz loop: %ld inputs in %.0f s\n", runs, seconds);
  return 0;
}
