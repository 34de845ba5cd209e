#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace httplib {
class Server;
}

namespace hh::files {

// The files every game fetches from the update server. Nothing else in the folder is served
// (the moderator password in particular is a server setting, not a file).
inline const std::vector<std::string>& updateFileNames() {
    static const std::vector<std::string> names = {"version.txt", "blacklist.txt"};
    return names;
}

// Serves the allow-listed names at the root of the server, GET and HEAD only. The request path
// must equal "/<name>" exactly, so traversal, encoded separators and absolute paths find no
// route and answer 404.
void addUpdateFileRoutes(httplib::Server& server, std::filesystem::path folder,
                         uintmax_t maxFileBytes);

}  // namespace hh::files
