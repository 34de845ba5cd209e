/*
 * Registers one GET route per allow-listed name, and cpp-httplib passes HEAD requests through the
 * same handlers. The file is read from disk on each request, so a replaced file is served without
 * a restart. The other methods registered here share one handler that answers 405.
 */
#include "UpdateFiles.h"

#include <httplib.h>

#include <fstream>
#include <sstream>

namespace hh::files {

void addUpdateFileRoutes(httplib::Server& server, std::filesystem::path folder,
                         uintmax_t maxFileBytes) {
    for (const std::string& name : updateFileNames()) {
        std::filesystem::path file = folder / name;
        // The route is a regular expression: the dot must match a dot only.
        std::string pattern = "/" + std::regex_replace(name, std::regex(R"(\.)"), R"(\.)");
        // Path and limit are captured by value because the handler runs long after this function's
        // locals are gone.
        server.Get(pattern, [file, maxFileBytes](const httplib::Request&, httplib::Response& res) {
            std::error_code ec;
            auto size = std::filesystem::file_size(file, ec);
            // A missing file arrives here through ec, not as an exception.
            if (ec || !std::filesystem::is_regular_file(file, ec)) {
                res.status = 404;
                res.set_content("not found\n", "text/plain; charset=utf-8");
                return;
            }
            // A file of exactly maxFileBytes still passes; checking first refuses a larger one
            // before it is loaded into memory.
            if (size > maxFileBytes) {
                res.status = 500;
                res.set_content("file too large\n", "text/plain; charset=utf-8");
                return;
            }
            std::ifstream in(file, std::ios::binary);
            std::ostringstream body;
            body << in.rdbuf();
            res.set_header("Cache-Control", "no-cache");
            res.set_content(body.str(), "text/plain; charset=utf-8");
        });
        auto refuse = [](const httplib::Request&, httplib::Response& res) {
            res.status = 405;
            res.set_header("Allow", "GET, HEAD");
            res.set_content("only GET and HEAD\n", "text/plain; charset=utf-8");
        };
        server.Post(pattern, refuse);
        server.Put(pattern, refuse);
        server.Patch(pattern, refuse);
        server.Delete(pattern, refuse);
    }
}

}  // namespace hh::files
