/*
 * Gives a test its own folder on disk, with helpers for raw file bytes and World options that
 * point into it.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include <unistd.h>
#include "platform/core/World.h"

namespace hh::editor::testing {

// A fresh folder per test, removed afterwards.
class TempFolder {
  public:
    // Needs a running test, because the name is taken from it. The process id keeps parallel runs
    // apart, but two folders alive in one test would share a path.
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("hh-editor-") + info->test_suite_name() + "-" +
                           info->name() + "-" + std::to_string(::getpid());
        // Names of parameterized tests contain '/', which would create nested folders.
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = std::filesystem::temp_directory_path() / name;
        // Clears what an interrupted run with the same name may have left.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

    std::string read(const std::string& name) const {
        // A missing file reads as an empty string.
        std::ifstream in(path_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void write(const std::string& name, const std::string& bytes) const {
        // The temporary stream closes at the end of the statement, so the bytes can be read right
        // after.
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }

    // A World that keeps its data and preferences in this folder.
    WorldOptions worldOptions() const {
        WorldOptions o;
        o.dataFolder = path_ / "data";
        o.preferencesFile = path_ / "prefs.json";
        return o;
    }

  private:
    std::filesystem::path path_;
};

}  // namespace hh::editor::testing
