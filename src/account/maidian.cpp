/*
 * Passes event strings, with or without a time value, to the world's AnalyticsClient and keeps no
 * state itself.
 */
#include "maidian.h"

#include "platform/core/World.h"
#include "platform/store/AnalyticsClient.h"

namespace hh {

void maidian::GameDataAcquires(const std::string& str) {
    world().service<AnalyticsClient>().send(str);
}

void maidian::GameDataAcquires(const std::string& str, float GameTime) {
    world().service<AnalyticsClient>().send(str, GameTime);
}

}  // namespace hh
