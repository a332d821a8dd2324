// The main of every test program: the program's wiring of its layers, the
// probe of the stand-ins and the boxes, and each test started from the
// settings the program starts with and no stand-in call on record.
#include <gtest/gtest.h>

#include <memory>

#include "frame/hooks.h"
#include "tests/support/settings_snapshot.h"
#include "tests/support/stand_ins.h"

namespace {

class EachTestFresh : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    stand_ins::clear();
    snapshot_ = std::make_unique<SettingsSnapshot>();
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    if (snapshot_) snapshot_->restore();
    snapshot_.reset();
  }

 private:
  std::unique_ptr<SettingsSnapshot> snapshot_;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  install_hooks();
  stand_ins::install();
  ::testing::UnitTest::GetInstance()->listeners().Append(new EachTestFresh);
  return RUN_ALL_TESTS();
}
