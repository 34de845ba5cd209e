/*
 * Turns link buttons into opened pages. An action name is looked up in a table and calls a method,
 * which picks a link key; open() resolves the key through the ServiceAddresses settings and passes
 * the address to the Application service.
 */
#include "StoreLinks.h"

#include "platform/core/World.h"
#include "platform/web/Application.h"
#include "platform/web/ServiceAddresses.h"

namespace hh {

namespace {

const ActionTable<StoreLinks>& actions() {
    using L = StoreLinks;
    // The strings are what runAction() matches, so renaming a method must leave them alone.
    static const ActionTable<L> table{{
        {"UpdateGame", [](L& l, const std::string&) { l.UpdateGame(); }},
        {"OpenReviews", [](L& l, const std::string&) { l.OpenReviews(); }},
        {"FollowGame", [](L& l, const std::string&) { l.FollowGame(); }},
        {"OpenMicroblog", [](L& l, const std::string&) { l.OpenMicroblog(); }},
        {"OpenServiceChat", [](L& l, const std::string&) { l.OpenServiceChat(); }},
        {"OpenGroupChat", [](L& l, const std::string&) { l.OpenGroupChat(); }},
        {"OpenForumTopic", [](L& l, const std::string&) { l.OpenForumTopic(); }},
        {"OpenSocialPost", [](L& l, const std::string&) { l.OpenSocialPost(); }},
        {"OpenVote", [](L& l, const std::string&) { l.OpenVote(); }},
    }};
    return table;
}

}  // namespace

bool StoreLinks::runAction(std::string_view name, const std::string& argument) {
    return actions().run(*this, name, argument);
}

// Takes a settings key, not an address. A key without an address is logged and nothing opens.
void StoreLinks::open(const char* link) {
    std::string url = world().service<ServiceAddresses>().link(link);
    if (url.empty()) {
        world().log().info(std::string("没有设置链接 ") + link);
        return;
    }
    world().service<Application>().openUrl(url);
}

void StoreLinks::UpdateGame() {
    // HasStoreApp() returns false here, so this opens "updatePage", FollowGame() opens "storePage"
    // and OpenReviews() does nothing.
    open(HasStoreApp() ? "storeAppUpdate" : "updatePage");
}

void StoreLinks::OpenReviews() {
    if (HasStoreApp()) open("storeAppReviews");  // no web fallback for reviews
}

void StoreLinks::FollowGame() {
    open(HasStoreApp() ? "storeAppReviews" : "storePage");
}

void StoreLinks::OpenMicroblog() {
    open("microblog");
}

void StoreLinks::OpenServiceChat() {
    open("serviceChat");
}

void StoreLinks::OpenGroupChat() {
    open("groupChat");
}

void StoreLinks::OpenForumTopic() {
    open("forumTopic");
}

void StoreLinks::OpenSocialPost() {
    open("socialPost");
}

void StoreLinks::OpenVote() {
    open("vote");
}

}  // namespace hh
