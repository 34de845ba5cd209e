#pragma once

#include <cstdint>
#include <string>

#include "platform/net/protocol/Endpoints.h"

namespace hh::http {

// Settings of the HTTP services of hookhammer-server: accounts and friends (with the analytics
// sink) and the update files. Each is a flag `--name value` and a `name = value` line of the
// settings file, beside the room service's own.
struct HttpServicesSettings {
    bool accounts = true;
    std::string accountsBind = "0.0.0.0";
    uint16_t accountsPort = net::kDefaultAccountsPort;
    std::string database = "hookhammer-accounts.sqlite";
    uint32_t sessionHours = 720;
    uint32_t ticketSeconds = 120;
    uint32_t passwordIterations = 100000;
    uint32_t maxBodyBytes = 16 * 1024;
    uint32_t httpThreads = 8;
    uint32_t keepAliveSeconds = 5;
    uint32_t databaseBusyMs = 2000;
    uint32_t analyticsEventsPerRequest = 100;
    bool files = true;
    std::string filesBind = "0.0.0.0";
    uint16_t filesPort = net::kDefaultUpdateFilesPort;
    std::string filesFolder = "update-files";
    std::string blacklistFile;  // empty: blacklist.txt of the files folder
    uint32_t maxFileBytes = 16 * 1024 * 1024;
    // The operator's status page and metrics (0: none).
    std::string adminBind = "127.0.0.1";
    uint16_t adminPort = net::kDefaultAdminPort;
    std::string adminToken;

    std::string blacklistPath() const;
};

// True when `name` is one of these settings (then `ok` tells whether the value was good).
bool applyHttpServicesSetting(HttpServicesSettings& s, const std::string& name,
                              const std::string& value, bool& ok);
std::string httpServicesHelpText();

}  // namespace hh::http
