// hookhammer-contentlint [--content DIR] [--generated DIR] [--snapshots DIR]
// Checks every scene and template; prints one line per problem and exits 1 when there is any.
#include <cstdio>
#include <string>

#include "ContentLint.h"

int main(int argc, char** argv) {
    hh::LintOptions o;
    o.contentDir = HH_DEFAULT_CONTENT_DIR;
    o.generatedDir = HH_DEFAULT_GENERATED_DIR;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "contentlint: %s needs a value\n", a.c_str());
            return 2;
        }
        if (a == "--content")
            o.contentDir = argv[++i];
        else if (a == "--generated")
            o.generatedDir = argv[++i];
        else if (a == "--snapshots")
            o.snapshotDir = argv[++i];
        else {
            std::fprintf(stderr, "contentlint: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    auto problems = hh::lintContent(o);
    for (auto& p : problems) std::printf("%s\n", p.c_str());
    std::printf("contentlint: %zu problem(s) in %s\n", problems.size(), o.contentDir.c_str());
    return problems.empty() ? 0 : 1;
}
