#pragma once

// Child processes for the cluster tests: a redis-server and hookhammer-servers on free
// loopback ports, each in a fresh folder, killed (or stopped) by the test.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace hh::test {

uint16_t freeTcpPort();
uint16_t freeUdpPort();

class ChildProcess {
  public:
    ChildProcess() = default;
    ~ChildProcess() { kill(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Output goes to `logFile`.
    bool start(const std::vector<std::string>& argv, const std::filesystem::path& logFile);
    void kill(int signal = 9);  // and wait for it
    bool running() const { return pid_ > 0; }

  private:
    pid_t pid_ = -1;
};

class RedisProcess {
  public:
    explicit RedisProcess(std::filesystem::path folder) : folder_(std::move(folder)) {}
    bool start(uint16_t port = 0);  // 0: a free port; waits until it answers
    void kill() { process_.kill(); }
    uint16_t port() const { return port_; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

  private:
    std::filesystem::path folder_;
    ChildProcess process_;
    uint16_t port_ = 0;
};

struct ServerOptions {
    std::string redis;  // host:port
    std::string ticketSecret = "cluster-test-secret";
    std::filesystem::path accountsDatabase;  // empty: no accounts service
    std::filesystem::path filesFolder;       // empty: no update files service
    int threads = 1;                         // of the room service
};

class ServerProcess {
  public:
    ServerProcess(std::filesystem::path folder, std::string name)
        : folder_(std::move(folder)), name_(std::move(name)) {}
    // Waits until the server is in the directory.
    bool start(const ServerOptions& options);
    void kill(int signal = 9) { process_.kill(signal); }
    uint16_t port() const { return port_; }
    uint16_t accountsPort() const { return accountsPort_; }
    uint16_t filesPort() const { return filesPort_; }
    std::string id() const { return "127.0.0.1:" + std::to_string(port_); }
    std::string log() const;

  private:
    std::filesystem::path folder_;
    std::string name_;
    ChildProcess process_;
    uint16_t port_ = 0, accountsPort_ = 0, filesPort_ = 0;
};

}  // namespace hh::test
