#pragma once
// Every setting of the profile language (the one list in
// include/setting_names.def) and every user variable, taken as they are and
// put back. The support's main takes one before each test and puts it back
// after it, so each test starts from the values the program starts with.
#include <memory>

class SettingsSnapshot {
 public:
  SettingsSnapshot();
  ~SettingsSnapshot();
  SettingsSnapshot(const SettingsSnapshot&) = delete;
  SettingsSnapshot& operator=(const SettingsSnapshot&) = delete;
  void restore() const;

 private:
  struct Values;
  std::unique_ptr<Values> values_;
};
