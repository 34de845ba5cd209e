// The server program itself: started as an operator starts it, stopped with SIGTERM.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "RealtimeHarness.h"

namespace hh::test {
namespace {

// Runs the server binary as a child process with its stderr on a pipe, and checks that SIGTERM
// ends it with status 0 and tells a connected client why. The test reads the chosen port from the
// log, connects a client, enters a room, stops the server and only then pumps the client for the
// disconnect. The object owns the child and the read end of the pipe, and its destructor kills a
// child that is still running.
class ServerProcess {
  public:
    ServerProcess() {
        int out[2];
        // On failure pid_ and log_ stay -1, so started() is false and the destructor has nothing
        // to do.
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDERR_FILENO);
            close(out[0]);
            close(out[1]);
            execl(HH_SERVER_BINARY, HH_SERVER_BINARY, "--bind", "127.0.0.1", "--port", "0",
                  "--allow-guests", "true", "--accounts", "false", "--files", "false",
                  "--chat-port", "0", "--voice-port", "0", static_cast<char*>(nullptr));
            // Reached only when execl fails; _exit skips the exit handlers and buffered output
            // copied from the parent.
            _exit(127);
        }
        // With this end left open in the parent, read would never report end of file after the
        // child exits.
        close(out[1]);
        log_ = out[0];
        fcntl(log_, F_SETFL, O_NONBLOCK);
    }
    ~ServerProcess() {
        // A reaped pid may already belong to another process and must not be signalled.
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (log_ >= 0) close(log_);
    }

    // Reads the log until `text` appears, a minute at most; the line that holds it.
    std::string awaitLine(const std::string& text) {
        auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (std::chrono::steady_clock::now() < until) {
            size_t at = text_.find(text);
            if (at != std::string::npos) {
                size_t start = text_.rfind('\n', at);
                size_t end = text_.find('\n', at);
                start = start == std::string::npos ? 0 : start + 1;
                // Waits for the newline, so a port number split between two reads is not returned
                // half finished.
                if (end != std::string::npos) return text_.substr(start, end - start);
            }
            pollfd p{log_, POLLIN, 0};
            if (poll(&p, 1, 100) > 0) {
                char buffer[4096];
                ssize_t n = read(log_, buffer, sizeof buffer);
                if (n > 0) text_.append(buffer, static_cast<size_t>(n));
                if (n == 0) break;
            }
        }
        return {};
    }

    // The exit status after `signal`, or -1 when it did not end within a minute.
    int stopWith(int signal) {
        kill(pid_, signal);
        for (int i = 0; i < 600; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                reaped_ = true;
                // Death by a signal gives 128 plus its number, so an unhandled SIGTERM (15) yields
                // 143, not 0.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            // poll ignores a negative descriptor, so this is a 100 ms sleep; 600 rounds make the
            // minute.
            pollfd none{-1, 0, 0};
            poll(&none, 0, 100);
        }
        return -1;
    }

    bool started() const { return pid_ > 0 && log_ >= 0; }

  private:
    pid_t pid_ = -1;
    int log_ = -1;
    bool reaped_ = false;
    std::string text_;
};

class DisconnectCode final : public RealtimeListener {
  public:
    void onDisconnected(int32_t c) override {
        code = c;
        ++count;
    }
    // Kept apart from `count`, which tells whether a disconnect came at all.
    int32_t code = 0;
    int count = 0;
};

// SIGTERM ends the server cleanly, and its players hear why instead of waiting out a timeout.
TEST(ServerProcess, SigtermTellsConnectedPlayersTheServerIsShuttingDown) {
    ServerProcess server;
    ASSERT_TRUE(server.started());
    std::string listening = server.awaitLine("listening on 127.0.0.1:");
    ASSERT_FALSE(listening.empty());
    auto port = static_cast<uint16_t>(std::stoi(listening.substr(listening.rfind(':') + 1)));
    ASSERT_NE(port, 0);

    SteadyClock clock;
    ClientSettings settings;
    settings.nickname = "A";
    settings.guestId = "user-a";
    RealtimeClient client(settings, std::make_unique<EnetClientTransport>(), clock);
    FakeHost host;
    DisconnectCode heard;
    client.setObjectHost(&host);
    client.addListener(&heard);
    ASSERT_TRUE(client.connect("127.0.0.1", port));
    auto pumpUntil = [&](const std::function<bool()>& done) {
        auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!done() && std::chrono::steady_clock::now() < until) {
            client.pump();
            client.sendTick();
            pollfd none{-1, 0, 0};
            poll(&none, 0, 2);
        }
        return done();
    };
    ASSERT_TRUE(pumpUntil([&] { return client.isConnected(); }));
    client.createRoom("r", {});
    ASSERT_TRUE(pumpUntil([&] { return client.inRoom(); }));

    // The stop is taken between two passes; the disconnect goes out before the process ends.
    EXPECT_EQ(server.stopWith(SIGTERM), 0);
    // The pipe keeps what the server wrote, so the log can be read after its exit.
    EXPECT_FALSE(server.awaitLine("hookhammer-server stopping").empty());
    ASSERT_TRUE(pumpUntil([&] { return heard.count > 0; }));
    EXPECT_EQ(heard.code, code::ServerShutdown);
    EXPECT_FALSE(client.isConnected());
}

}  // namespace
}  // namespace hh::test
