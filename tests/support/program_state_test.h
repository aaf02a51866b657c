// Fixtures of tests that set the program's globals: each test starts from
// the reset state and leaves it as it found it.
#pragma once

#include <gtest/gtest.h>

#include "core/language.h"
#include "core/program_state.h"
#include "core/variants.h"
#include "support/temp_dir.h"

namespace test_support {

class ProgramStateTest : public testing::Test {
 protected:
  // Every global reset, the default texts loaded.
  void SetUp() override {
    core::ResetProgramState();
    core::LoadDefaultTexts();
  }
  // The same, and the build's own variant back.
  void TearDown() override {
    core::ResetProgramState();
    core::LoadDefaultTexts();
    core::g_product_variant = saved_variant_;
  }

 private:
  int saved_variant_ = core::g_product_variant;
};

// Over an empty project folder.
class ProjectTest : public ProgramStateTest {
 protected:
  // A build of that variant with the project open, as at start-up: the
  // state reset, the default texts, the project's file names.
  void OpenProject(int variant) {
    core::ResetProgramState();
    core::LoadDefaultTexts();
    core::g_product_variant = variant;
    core::g_product_code = core::Variant(variant).product_code;
    core::g_project_name = "\\Demo";
    core::g_project_dir = project.path();
    core::set_files(variant);
  }

  TempDir project;
};

}  // namespace test_support
