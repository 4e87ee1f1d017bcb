#pragma once
// For tests that run play-tests in the process: the play-test loads
// sprites.csp from the current directory, so the test runs in the play
// directory and goes back where it was.
#include <gtest/gtest.h>

#include <filesystem>

namespace qrk::test {

class InPlayDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(QRK_PLAY_DIR);
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

}  // namespace qrk::test
