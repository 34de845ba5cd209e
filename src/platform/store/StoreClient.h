#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace hh {

class WebRequests;

// The signed-in account as the game sees it.
struct StoreAccount {
    std::string objectId;  // the game-wide user id
    std::string nickname;
    std::string avatar;
    std::string username;  // empty for an account of this device
};

struct StoreError {
    int code = 0;           // HTTP status, 0 for no answer, kCancelled when the player gave up
    std::string errorCode;  // the service's reason ("wrong_credentials", "banned", ...)
    std::string message;
};

struct StoreFriend {
    std::string objectId;
    std::string nickname;
};

struct StoreFriendRequest {
    int64_t id = 0;
    std::string senderId;
    std::string senderNickname;
};

struct RoomTicket {
    std::string text;
    int64_t expiresAt = 0;
};

// The accounts service's client (the game store's SDK in the game's eyes): sign-in by user
// name and password or as this device, sign-out, profile, room tickets and friends. The
// session token is kept in the data folder so the next run finds the account signed in;
// every request completes on the main thread.
class StoreClient final : public WorldService {
  public:
    static constexpr int kCancelled = 80002;
    template <class T>
    using Done = std::function<void(std::optional<T>, const StoreError&)>;

    explicit StoreClient(World& world);

    const std::optional<StoreAccount>& account() const { return account_; }
    bool signedIn() const { return account_.has_value(); }
    const std::optional<RoomTicket>& lastTicket() const { return ticket_; }

    // The account signed in on this device by an earlier run, if its session still holds.
    void currentUser(Done<StoreAccount> done);
    void signIn(const std::string& username, const std::string& password, Done<StoreAccount> done);
    void signUp(const std::string& username, const std::string& password, Done<StoreAccount> done);
    // One click: the account of this device's key, created on its first use.
    void signInWithDevice(Done<StoreAccount> done);
    void signOut(std::function<void()> done = {});
    void setNickname(const std::string& nickname, Done<StoreAccount> done);
    // A fresh room ticket for the signed-in account, under `nickname` (empty: the account's).
    void requestTicket(const std::string& nickname, Done<RoomTicket> done);

    void friendList(int from, int limit, Done<std::vector<StoreFriend>> done);
    void sendFriendRequest(const std::string& objectId, Done<bool> done);
    void pendingRequests(int from, int limit, Done<std::vector<StoreFriendRequest>> done);
    void acceptRequest(int64_t id, Done<bool> done);
    void declineRequest(int64_t id, Done<bool> done);
    void deleteRequest(int64_t id, Done<bool> done);
    void deleteFriend(const std::string& objectId, Done<bool> done);
    void checkFriendship(const std::string& objectId, Done<bool> done);

    const std::string& sessionToken() const { return token_; }
    std::string deviceKey();  // created and kept in the data folder on first use

  private:
    using Json = std::string;
    void call(const std::string& method, const std::string& path, const std::string& body,
              std::function<void(int status, const std::string& body, const StoreError&)> done);
    void signedInAnswer(int status, const std::string& body, const StoreError& error,
                        const Done<StoreAccount>& done);
    void forget();
    void loadSavedSession();

    World& world_;
    std::optional<StoreAccount> account_;
    std::optional<RoomTicket> ticket_;
    std::string token_;
    bool loaded_ = false;
};

}  // namespace hh
