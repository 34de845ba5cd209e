/*
 * Runs real Redis and game server processes for the cluster tests. Both kinds are started through
 * a ChildProcess on free loopback ports, with their output appended to a log file, and are then
 * polled for up to five seconds until they prove ready. Redis is ready when it answers a PING, a
 * game server when its key exists in Redis, so Redis has to be up before a server is started.
 */
#include "ClusterProcesses.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <hiredis/hiredis.h>

#include "services/cluster/RedisConnection.h"

// POSIX leaves this declaration to the program. It is handed to the child, which thus inherits the
// whole environment.
extern char** environ;

namespace hh::test {

namespace {

// Binds to port 0, so the system picks a free port, and reads the number back. The socket is
// closed again because the child must bind the port itself; the number is a pick, not a
// reservation. Returns 0 if a call fails. TCP and UDP ports are separate, hence the type.
uint16_t freePort(int type) {
    int fd = ::socket(AF_INET, type, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    uint16_t port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    if (fd >= 0) ::close(fd);
    return port;
}

template <class Ready>
bool waitFor(Ready ready, int timeoutMs) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < until) {
        if (ready()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // One last look, for a condition that came true during the final sleep.
    return ready();
}

}  // namespace

uint16_t freeTcpPort() {
    return freePort(SOCK_STREAM);
}

uint16_t freeUdpPort() {
    return freePort(SOCK_DGRAM);
}

bool ChildProcess::start(const std::vector<std::string>& argv,
                         const std::filesystem::path& logFile) {
    // The object holds a single pid, so an earlier child is ended first; its pid would otherwise
    // be lost and the process never reaped.
    kill();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    // Actions run in the order they were added: output 1 already points to the log when it is
    // copied to 2.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // The pointers reach into argv's strings, which live until the call is over. The null pointer
    // marks the end of the list.
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    // Searches PATH for a bare name such as redis-server. Failure comes back as the return value,
    // and pid_ is then left at -1.
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    pid_ = pid;
    return true;
}

void ChildProcess::kill(int signal) {
    // Zero or a negative pid would make the system call signal a whole group of processes instead
    // of one child.
    if (pid_ <= 0) return;
    ::kill(pid_, signal);
    // The wait blocks until the child has ended, so the signal must be one that ends it.
    // Afterwards the process is reaped and its ports can be bound anew.
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

bool RedisProcess::start(uint16_t port) {
    // Passing a port lets a test bring Redis back at the address its servers already know.
    port_ = port ? port : freeTcpPort();
    std::filesystem::create_directories(folder_);
    // Snapshots and the append-only file are both off, so a restarted Redis comes up empty.
    if (!process_.start({"redis-server", "--port", std::to_string(port_), "--bind", "127.0.0.1",
                         "--save", "", "--appendonly", "no", "--dir", folder_.string()},
                        folder_ / "redis.log"))
        return false;
    return waitFor(
        [&] {
            // Each try opens a new connection; a refused one just means not yet.
            cluster::RedisConnection c;
            std::string error;
            return c.connect("127.0.0.1", port_, std::chrono::milliseconds(200), error) &&
                   c.command({"PING"}) != nullptr;
        },
        5000);
}

bool ServerProcess::start(const ServerOptions& o) {
    std::filesystem::create_directories(folder_);
    port_ = freeUdpPort();
    std::vector<std::string> argv = {HOOKHAMMER_SERVER_BINARY,
                                     "--bind",
                                     "127.0.0.1",
                                     "--port",
                                     std::to_string(port_),
                                     "--chat-port",
                                     "0",
                                     "--voice-port",
                                     "0",
                                     "--admin-port",
                                     "0",
                                     "--ticket-secret",
                                     o.ticketSecret,
                                     "--stats-interval-seconds",
                                     "0",
                                     "--redis",
                                     o.redis};
    if (o.accountsDatabase.empty()) {
        argv.insert(argv.end(), {"--accounts", "false"});
    } else {
        accountsPort_ = freeTcpPort();
        argv.insert(argv.end(), {"--accounts-bind", "127.0.0.1", "--accounts-port",
                                 std::to_string(accountsPort_), "--accounts-database",
                                 o.accountsDatabase.string(), "--password-iterations", "1000"});
    }
    argv.insert(argv.end(), {"--threads", std::to_string(o.threads)});
    if (o.filesFolder.empty()) {
        argv.insert(argv.end(), {"--files", "false"});
    } else {
        filesPort_ = freeTcpPort();
        argv.insert(argv.end(),
                    {"--files-bind", "127.0.0.1", "--files-port", std::to_string(filesPort_),
                     "--files-folder", o.filesFolder.string()});
    }
    if (!process_.start(argv, folder_ / (name_ + ".log"))) return false;
    std::string host;
    uint16_t redisPort = 0;
    size_t colon = o.redis.rfind(':');
    host = o.redis.substr(0, colon);
    redisPort = static_cast<uint16_t>(std::stoi(o.redis.substr(colon + 1)));
    return waitFor(
        [&] {
            cluster::RedisConnection c;
            std::string error;
            if (!c.connect(host, redisPort, std::chrono::milliseconds(200), error)) return false;
            auto r = c.command({"EXISTS", "hh:server:" + id()});
            // A missing reply also counts as not ready, and the wait goes on.
            return r && r->type == REDIS_REPLY_INTEGER && r->integer == 1;
        },
        5000);
}

// Holds the output of every start under this name, since the log is appended to; a missing file
// gives an empty string.
std::string ServerProcess::log() const {
    std::ifstream in(folder_ / (name_ + ".log"));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace hh::test
