// The desktop's file chooser runs beside the game: its answer arrives at a later frame, a
// cancel is no answer, its arguments reach it as they are (never through a shell), and one
// dialog at a time. A small script stands in for the chooser program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/core/World.h"
#include "platform/desktop/FileDialog.h"

namespace hh::test {
namespace {

// The tests point the World's FileDialog service at a program, either a shell script written into
// the test's own directory or a path where nothing exists, and then open a dialog. The answer
// comes through a callback that sets local variables of the test, so frameUntil has to run frames
// before those variables are read. World and directory are made anew for each test.
class FileDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name together keep parallel runs and neighbouring tests out of each
        // other's directories.
        dir_ = std::filesystem::temp_directory_path() /
               ("hh-filedialog-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        // The World is destroyed while the directory still exists, so nothing in it outlives the
        // script and folders it was given.
        world_.reset();
        std::filesystem::remove_all(dir_);
    }
    std::string chooser(const std::string& body) {
        auto path = dir_ / "chooser.sh";
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before it is made executable and run. A second call replaces the script under the
        // same path.
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        ::chmod(path.c_str(), 0755);
        return path.string();
    }
    // Frames until the chooser has answered; false when it did not within a minute.
    bool frameUntil(const bool& answered) {
        // The limit is real time, not a number of frames, because the chooser is a separate
        // process that does not follow the World's clock.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!answered && std::chrono::steady_clock::now() < deadline) {
            world_->runFrame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return answered;
    }
    std::filesystem::path dir_;
    std::unique_ptr<World> world_ = std::make_unique<World>(WorldOptions::temporary("dialog"));
};

TEST_F(FileDialogTest, TheChosenFileArrivesAtAFrameAndACancelIsNoAnswer) {
    struct Case {
        const char* name;
        std::string script;
        std::optional<std::filesystem::path> expected;
    };
    // Output counts only with exit code 0: "failed" prints a line and still gives no path. The
    // newline printed after the chosen path is not part of the answer.
    const Case cases[] = {
        {"chosen", "printf '%s\\n' '/home/someone/我的 图片.png'", "/home/someone/我的 图片.png"},
        {"cancelled", "exit 1", std::nullopt},
        {"failed", "echo oops; exit 5", std::nullopt},
        {"empty", "exit 0", std::nullopt},
    };
    auto& dialog = world_->service<FileDialog>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialog.setProgram(chooser(c.script));
        bool answered = false;
        // A start value that no case expects, so a cancel has to overwrite it with nullopt to
        // pass.
        std::optional<std::filesystem::path> got = "<none>";
        ASSERT_TRUE(dialog.openFile({"选择文件", "文件(*.png)", {"*.png"}, dir_},
                                    [&](std::optional<std::filesystem::path> p) {
                                        answered = true;
                                        got = std::move(p);
                                    }));
        // One at a time.
        EXPECT_FALSE(dialog.openFile({}, [](auto) { ADD_FAILURE() << "second dialog"; }));
        ASSERT_TRUE(frameUntil(answered));
        EXPECT_EQ(got, c.expected);
        EXPECT_FALSE(dialog.isOpen());
    }
}

TEST_F(FileDialogTest, ArgumentsReachTheChooserAsTheyAre) {
    auto& dialog = world_->service<FileDialog>();
    auto seen = dir_ / "args";
    // The script writes one argument per line and then exits with 1, so the callback still runs,
    // without a path.
    dialog.setProgram(chooser("for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                              seen.string() + "'; exit 1"));
    bool answered = false;
    ASSERT_TRUE(dialog.openFile(
        {"选择 '$(touch pwned)' 文件", "文件(*.png;*.PNG)", {"*.png", "*.PNG"}, dir_ / "start"},
        [&](auto) { answered = true; }));
    ASSERT_TRUE(frameUntil(answered));
    std::ifstream in(seen);
    std::vector<std::string> args;
    for (std::string line; std::getline(in, line);) args.push_back(line);
    const std::vector<std::string> expected{"--file-selection",
                                            "--title=选择 '$(touch pwned)' 文件",
                                            "--file-filter=文件(*.png;*.PNG) | *.png *.PNG",
                                            "--filename=" + (dir_ / "start").string() + "/"};
    EXPECT_EQ(args, expected);
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(FileDialogTest, AChooserThatCannotStartIsRefusedAtOnce) {
    auto& dialog = world_->service<FileDialog>();
    dialog.setProgram((dir_ / "no-such-chooser").string());
    EXPECT_FALSE(dialog.openFile({"选择文件", "", {}, {}}, [](auto) { ADD_FAILURE(); }));
    EXPECT_FALSE(dialog.isOpen());
    EXPECT_TRUE(world_->log().contains("could not be started"));
}

}  // namespace
}  // namespace hh::test
