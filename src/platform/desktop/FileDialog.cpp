/*
 * Runs an external file chooser as a child process and hands its choice to a callback. openFile
 * starts the program with its standard output on a pipe; poll, hooked to each frame start,
 * collects the output without blocking and notices the exit. The child id doubles as the state:
 * above zero, a dialog is open and the pipe belongs to it.
 */
#include "FileDialog.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

// Hands the game's environment on to the chooser.
extern char** environ;

namespace hh {

// The hook captures this object, so the destructor has to remove it.
FileDialog::FileDialog(World& world) : world_(world) {
    hook_ = world_.addLoopHook(LoopPhase::FrameStart, [this] { poll(); });
}

// An open chooser is told to end and then waited for, so no zombie process remains. The pending
// answer is not called.
FileDialog::~FileDialog() {
    world_.removeLoopHook(hook_);
    if (child_ > 0) {
        ::kill(child_, SIGTERM);
        ::waitpid(child_, nullptr, 0);
    }
    if (pipe_ >= 0) ::close(pipe_);
}

bool FileDialog::openFile(const Request& request, Answer answer) {
    if (child_ > 0) return false;
    // Arguments go to the chooser as they are, never through a shell.
    std::vector<std::string> args{program_, "--file-selection", "--title=" + request.title};
    // A name "Images" with the patterns "*.png" and "*.jpg" gives "Images | *.png *.jpg". Without
    // patterns no filter is passed.
    std::string filter = request.filterName + " |";
    for (const auto& p : request.patterns) filter += " " + p;
    if (!request.patterns.empty()) args.push_back("--file-filter=" + filter);
    if (!request.startFolder.empty())
        args.push_back("--filename=" + request.startFolder.string() + "/");
    // Points into the strings of args, which must not change until the spawn is done.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int fds[2];
    // Close-on-exec keeps the pipe's own descriptors out of the chooser; the copy made on its
    // standard output lacks the flag and stays open.
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, program_.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        world_.log().warning("the file chooser (" + program_ + ") could not be started");
        return false;
    }
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    child_ = pid;
    pipe_ = fds[0];
    output_.clear();
    answer_ = std::move(answer);
    return true;
}

void FileDialog::poll() {
    if (child_ <= 0) return;
    char buffer[4096];
    // Reads until the pipe is empty. Output past the limit is still read, only dropped, so the
    // chooser cannot block on a full pipe.
    for (;;) {
        ssize_t n = ::read(pipe_, buffer, sizeof buffer);
        if (n > 0) {
            // A path, not a novel: anything longer is not an answer.
            if (output_.size() < 65536) output_.append(buffer, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;
    }
    int status = 0;
    // 0 means still running. An error, -1, ends the dialog without a choice.
    pid_t done = ::waitpid(child_, &status, WNOHANG);
    if (done == 0) return;
    // Cleared before the answer is called, so the callback may open the next dialog.
    child_ = -1;
    ssize_t n;
    // Picks up what was written between the first read and the exit.
    while ((n = ::read(pipe_, buffer, sizeof buffer)) > 0)
        if (output_.size() < 65536) output_.append(buffer, static_cast<size_t>(n));
    ::close(pipe_);
    pipe_ = -1;
    bool chosen = done > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    while (!output_.empty() && (output_.back() == '\n' || output_.back() == '\r'))
        output_.pop_back();
    if (!chosen || output_.empty() || output_.size() >= 65536) {
        // Exit code 1 is zenity's cancel and stays quiet; higher codes, such as 127 for a program
        // that could not be run, are logged.
        if (done > 0 && WIFEXITED(status) && WEXITSTATUS(status) > 1)
            world_.log().warning("the file chooser (" + program_ + ") ended without a choice");
        finish(std::nullopt);
        return;
    }
    finish(std::filesystem::path(output_));
}

// The callback is moved out first, because it may call openFile, which stores a new one.
void FileDialog::finish(std::optional<std::filesystem::path> chosen) {
    Answer answer = std::move(answer_);
    answer_ = nullptr;
    if (answer) answer(std::move(chosen));
}

}  // namespace hh
