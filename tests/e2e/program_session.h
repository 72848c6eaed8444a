// A headless run of the program for end-to-end tests, in a folder of the test's own.
#pragma once
#include "core/database_file.h"
#include "core/record_store.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/file_names.h"
#include "driver/session.h"
#include "listview/list_view.h"
#include "resources/resources.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

inline const platform::Program kSonafile = {WinMain, &SonafileResources, "SONAFILE"};

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }

  // The program's own variables outlive a session in this process, and the handles they hold
  // died with the platform's reset: start them as a new process would, also before a test
  // starts the program a second time.
  void ResetProgramState() {
    std::memset(BlockTable, 0, sizeof BlockTable);
    std::memset(RecordTable, 0, sizeof RecordTable);
    BlockCount = 0;
    RecordCount = 0;
    CurrentFile[0] = 0;
    CurrentDir[0] = 0;
    Modified = 0;
    // The display font a new process starts with: the first size of the first face, plain.
    FaceIndex = SizeIndex = 0;
    FontBold = FontItalic = FontUnderline = 0;
    lstrcpy(FilePattern, "*.SFD");
    lstrcpy(DefaultExt, ".SFD");
    WorkDir[0] = 0;
  }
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
