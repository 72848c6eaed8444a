// A headless run of the program for end-to-end tests, in a folder of the test's own.
#pragma once
#include "core/database_file.h"
#include "core/record_store.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/file_names.h"
#include "driver/session.h"
#include "listview/list_view.h"
#include "new_process.h"
#include "resources/resources.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

inline const platform::Program kSonafile = {WinMain, &SonafileResources, "SONAFILE"};

class ProgramTest : public ::testing::Test {
 protected:
  // A test that starts the program a second time calls ResetProgramState() before it: the
  // program's variables outlive a session in this process.
  void SetUp() override { testing_support::StartLikeANewProcess(); }
  void TearDown() override {
    // Whatever the program drew must have reached the host: a stale pixel fails the test.
    EXPECT_EQ(session_.LostDrawing(), "");
    session_.End();
  }

  bool HasWindowWithText(const std::string& text) {
    for (const auto& w : session_.Windows())
      if (w.text == text && w.visible) return true;
    return false;
  }

  testing_support::TempDir temp_;
  driver::Session session_;
};
