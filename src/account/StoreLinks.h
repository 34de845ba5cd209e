#pragma once

#include "lobby/LoginActions.h"
#include "platform/core/Component.h"

namespace hh {

// The store and community link buttons: the game's store page, its reviews, the maker's
// channels. Every target is a setting; the store's own app decides between an in-app page
// and a web page.
class StoreLinks : public Component, public LoginActions {
    HH_COMPONENT(StoreLinks)
  public:
    bool runAction(std::string_view name, const std::string& argument) override;

    // Whether the store's own app is on this device. Desktop systems have no package
    // manager to ask, which counts as "not installed", as any failed query does.
    bool HasStoreApp() const { return false; }
    void UpdateGame();
    void OpenReviews();
    void FollowGame();
    void OpenMicroblog();
    void OpenServiceChat();
    void OpenGroupChat();
    void OpenForumTopic();
    void OpenSocialPost();
    void OpenVote();

  private:
    void open(const char* link);
};

}  // namespace hh
