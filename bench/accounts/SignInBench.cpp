// Sign-ins per second on one core with the database on disk: the password path (PBKDF2 at
// the service's default cost) and the device-key path, each ending in a new session and a
// room ticket; and one device sign-in over HTTP on loopback, end to end. With
// HOOKHAMMER_BENCH_POSTGRES=postgresql://… the store runs on that (empty) PostgreSQL database.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "services/accounts/AccountStore.h"
#include "services/accounts/Secrets.h"
#include "services/stack/HttpServices.h"

namespace {

using namespace hh;

// Times sign-ins against a real store, called directly and through the HTTP service. The two
// direct benchmarks each build a DiskDatabase, which opens and migrates a database and puts a
// store on it, then call that store in the timed loop. A null store after construction means the
// database did not open, so both test it before any other use. The HTTP benchmark starts its own
// HttpServices in this process and posts to it from a single client.
struct DiskDatabase {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("hh-signin-bench-" + std::to_string(getpid()));
    accounts::SharedDatabase shared;
    std::unique_ptr<accounts::AccountStore> store;

    explicit DiskDatabase(unsigned iterations) {
        // The name varies only with the process id, so each DiskDatabase in a run gets the same
        // folder. Clearing it first keeps one benchmark's SQLite file out of the next.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        accounts::DbError e;
        const char* postgres = std::getenv("HOOKHAMMER_BENCH_POSTGRES");
        // An empty variable counts as unset, and the store then uses accounts.sqlite in the
        // folder.
        shared.connection = accounts::openDatabase(
            postgres && *postgres ? postgres : (folder / "accounts.sqlite").string(), 2000, e);
        if (!shared.connection) return;
        accounts::AccountStore::migrate(shared.db(), e);
        accounts::AccountRules rules;
        rules.passwordIterations = iterations;
        rules.ticketSecret = "bench-secret";
        store = std::make_unique<accounts::AccountStore>(shared, rules, nullptr);
    }
    ~DiskDatabase() { std::filesystem::remove_all(folder); }
};

void BM_PasswordSignIn(benchmark::State& state) {
    DiskDatabase db(static_cast<unsigned>(state.range(0)));
    if (!db.store) return state.SkipWithError("database not opened");
    db.store->signUp("bencher", "bench-password", "");
    for (auto _ : state) {
        auto r = db.store->signIn("bencher", "bench-password");
        if (!r.ok()) state.SkipWithError("sign-in failed");
    }
    state.counters["sign-ins/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// The argument becomes passwordIterations. With UseRealTime the rate is per second of wall time,
// so waits on the disk or on a PostgreSQL server count, which this thread's CPU time would leave
// out.
BENCHMARK(BM_PasswordSignIn)->Arg(100000)->Arg(10000)->UseRealTime();

void BM_DeviceSignIn(benchmark::State& state) {
    DiskDatabase db(1000);
    if (!db.store) return state.SkipWithError("database not opened");
    std::string key = accounts::randomHex(32);
    // The key's first use happens before timing, so each timed call presents a key the store has
    // already been given.
    db.store->signInDevice(key, "");
    for (auto _ : state) {
        auto r = db.store->signInDevice(key, "");
        if (!r.ok()) state.SkipWithError("sign-in failed");
    }
    state.counters["sign-ins/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DeviceSignIn)->UseRealTime();

void BM_DeviceSignInOverHttp(benchmark::State& state) {
    auto folder = std::filesystem::temp_directory_path() /
                  ("hh-signin-http-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    http::HttpServicesSettings s;
    s.accountsBind = "127.0.0.1";
    // Port 0 lets the system pick a free port, which is why the client asks accountsPort() only
    // after start() has succeeded.
    s.accountsPort = 0;
    s.files = false;
    s.httpThreads = 1;
    s.database = (folder / "accounts.sqlite").string();
    http::HttpServices services(s, "bench-secret");
    std::string error;
    if (!services.start(error)) return state.SkipWithError(error.c_str());
    httplib::Client client("127.0.0.1", services.accountsPort());
    // One connection serves all the requests, so the loop measures sign-ins rather than TCP
    // connects.
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    std::string body = R"({"deviceKey": ")" + accounts::randomHex(32) + R"("})";
    for (auto _ : state) {
        auto r = client.Post("/v1/sessions/device", body, "application/json");
        // An empty result means that no response came at all; it must be tested before the status
        // is read.
        if (!r || r->status >= 300) state.SkipWithError("sign-in failed");
    }
    state.counters["sign-ins/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // The service stops before the folder that holds its database is deleted.
    services.stop();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_DeviceSignInOverHttp)->UseRealTime();

}  // namespace
