// Stand-in for texts written at a screen position (see the header).
#include "core/stub_screen_text.h"

#include <mutex>

namespace {
std::mutex texts_mutex;
std::vector<ShownText> texts;
}  // namespace

void show_text_at(int row, int column, const std::string& text, int, int) {
  std::lock_guard<std::mutex> lock(texts_mutex);
  texts.push_back({row, column, text});
}

std::vector<ShownText> stub_shown_texts() {
  std::lock_guard<std::mutex> lock(texts_mutex);
  return texts;
}

void stub_clear_shown_texts() {
  std::lock_guard<std::mutex> lock(texts_mutex);
  texts.clear();
}
