// Tests that write model files into a folder of their own in the temporary folder
// (named after the test suite and this process, removed at the end) and load them
// into an empty world, keeping what a load wrote to standard error.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "geometry/mesh.h"
#include "temp_path.h"
#include "vantor.h"
#include "world_fixture.h"

class ModelFolderTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = TempPath(std::string("vantor_") + test->test_suite_name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        WorldTest::TearDown();
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // Writes bytes as the folder's file name; its path.
    std::string Save(const std::string& name, const std::string& bytes) const {
        const std::string path = Path(name);
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
        return path;
    }

    // As LoadAnimMesh loads, textures included though no display is open; what it
    // wrote to standard error is kept in errors_, and what it wrote to standard
    // output dropped.
    std::shared_ptr<TMesh> Load(const std::string& path) {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        auto loaded = TMesh::LoadAnimMesh(path);
        errors_ = ::testing::internal::GetCapturedStderr();
        ::testing::internal::GetCapturedStdout();
        return std::dynamic_pointer_cast<TMesh>(loaded);
    }

    std::filesystem::path dir_;
    std::string errors_;
};
