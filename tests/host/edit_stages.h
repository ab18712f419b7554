// An edit has to show whenever it is made: before the first build, between two builds, or in a preview.
#pragma once

#include <gtest/gtest.h>

#include <array>

#include "tests/support/test_project.h"

namespace tervyn::test {

enum class EditStage { Unbuilt, Built, Previewing };

class StagedEditTest : public testing::TestWithParam<EditStage> {
protected:
    // Brings the project, as set up so far, into the stage in which the test then edits it.
    void enterStage() {
        if (GetParam() == EditStage::Previewing) project.startPreview();
        if (GetParam() != EditStage::Unbuilt) project.snapshot(0);
    }

    TestProject project;
};

inline std::string stageName(const testing::TestParamInfo<EditStage>& info) {
    return std::array{"Unbuilt", "Built", "Previewing"}[info.index];
}

#define INSTANTIATE_FOR_EACH_STAGE(suite)   \
    INSTANTIATE_TEST_SUITE_P(Stages, suite, \
                             testing::Values(EditStage::Unbuilt, EditStage::Built, EditStage::Previewing), stageName)

// For pictures that went through a video codec.
inline constexpr int kCodecTolerance = 8;

}  // namespace tervyn::test
