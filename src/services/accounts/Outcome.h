#pragma once

#include <string>
#include <utility>

namespace hh::accounts {

// How an operation of the accounts service ended; the HTTP layer maps it to a status code.
enum class Status {
    Ok,
    Created,
    BadRequest,
    Unauthorized,
    Banned,
    NotFound,
    Conflict,
    Unavailable
};

struct Outcome {
    Status status = Status::Ok;
    std::string code;     // stable machine-readable reason, e.g. "username_taken"
    std::string message;  // for people reading logs and answers

    bool ok() const { return status == Status::Ok || status == Status::Created; }
    static Outcome fail(Status s, std::string code, std::string message) {
        return {s, std::move(code), std::move(message)};
    }
};

template <class T>
struct Result {
    Outcome outcome;
    T value{};

    bool ok() const { return outcome.ok(); }
    Result() = default;
    Result(T v, Status s = Status::Ok) : outcome{s, {}, {}}, value(std::move(v)) {}
    Result(Outcome o) : outcome(std::move(o)) {}
};

}  // namespace hh::accounts
