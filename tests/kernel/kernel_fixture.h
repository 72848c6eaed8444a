// What the kernel tests share: a private folder, the kernel put back as new, and environment
// variables that come back as they were.
#pragma once
#include "kernel/kernel_internal.h"
#include "platform_testing.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

class ScopedEnv {
 public:
  // value nullptr unsets the variable.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_.c_str(), old_->c_str(), 1);
    else
      unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

class KernelTest : public ::testing::Test {
 protected:
  KernelTest() { kernel::Reset(); }
  ~KernelTest() override { kernel::Reset(); }
  testing_support::TempDir temp_;
};

// "/tmp/x/y" -> "C:\tmp\x\y": the DOS name of a host path on drive C:.
inline std::string OnDriveC(const std::string& host) {
  std::string s = "C:";
  for (char c : host) s += c == '/' ? '\\' : c;
  return s;
}
