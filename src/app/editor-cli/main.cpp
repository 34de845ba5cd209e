// hookhammer-editor: the level editor's files from the command line.
//   --data DIR --list      load both layer files from DIR as the editor does and list the items
//   --data DIR --resave    load them and save them back as the editor's save button does
//   --templates            the palette's template names, tab 0 then tab 1
//   --content DIR          content folder (default: the source tree's)
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>

#include "editor/model/LayerFile.h"
#include "editor/scene/Drawing.h"
#include "editor/scene/EditorContent.h"
#include "platform/core/World.h"

namespace {

using namespace hh;
using namespace hh::editor;

struct Options {
    std::optional<std::filesystem::path> data;
    std::filesystem::path content = builtInContentRoot();
    bool list = false;
    bool resave = false;
    bool templates = false;
};

int usage(const std::string& problem) {
    std::cerr << "hookhammer-editor: " << problem << "\n"
              << "usage: hookhammer-editor --data DIR [--list] [--resave] | --templates"
                 " [--content DIR]\n";
    return 2;
}

// A folder the editor can list and read; the World would otherwise create it.
bool readableFolder(const std::filesystem::path& folder, std::string& why) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        why = ec ? ec.message() : "not a folder";
        return false;
    }
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    return true;
}

void printItems(const Drawing& drawing) {
    const EditorLevel& level = drawing.level();
    for (int layer = 0; layer < kLayerCount; ++layer) {
        level.forEachItem(layer, [&](int x, int y, std::string_view name) {
            std::string line = std::to_string(layer) + " " + std::to_string(x) + " " +
                               std::to_string(y) + " " + std::string(name);
            const GridAttribute* record = level.record(layer, x, y);
            for (int slot = 0; slot < kSlotCount; ++slot)
                line += " " + (record ? std::to_string(record->datas[slot]) : std::string("-"));
            std::cout << line << "\n";
        });
    }
}

void printWarnings(World& world) {
    for (const Log::Line& line : world.log().lines())
        if (line.level != Log::Level::Info) std::cerr << "hookhammer-editor: " << line.text << "\n";
}

int run(const Options& options) {
    WorldOptions worldOptions;
    worldOptions.name = "hookhammer-editor";
    if (options.data) worldOptions.dataFolder = *options.data;
    World world(worldOptions);
    std::string error;
    if (!installEditorContent(world, options.content, &error)) {
        std::cerr << "hookhammer-editor: " << error << "\n";
        return 1;
    }
    world.scenes().load(kEditorSceneName);
    world.runFrames(2, 0.02);  // the scene loads at the end of the first frame, starts in the next
    Drawing* drawing = Drawing::instance(world);
    if (!drawing) {
        printWarnings(world);
        std::cerr << "hookhammer-editor: the editor scene has no Drawing\n";
        return 1;
    }
    if (options.templates)
        for (const std::string& name : drawing->prefabList()) std::cout << name << "\n";
    if (options.list) printItems(*drawing);
    int status = 0;
    if (options.resave) {
        for (int layer = 0; layer < kLayerCount; ++layer) {
            LayerFileState state = drawing->loadState(layer);
            if (state == LayerFileState::Damaged || state == LayerFileState::Unreadable) {
                std::cerr << "hookhammer-editor: not saving over " << kLayerFileNames[layer]
                          << ".txt: it is " << describe(state) << "\n";
                status = 1;
            }
        }
        if (status == 0 && !drawing->Save()) status = 1;
    }
    printWarnings(world);
    std::cout.flush();
    return std::cout ? status : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--data" && i + 1 < argc) {
            options.data = argv[++i];
        } else if (arg == "--content" && i + 1 < argc) {
            options.content = argv[++i];
        } else if (arg == "--list") {
            options.list = true;
        } else if (arg == "--resave") {
            options.resave = true;
        } else if (arg == "--templates") {
            options.templates = true;
        } else {
            return usage("unknown or incomplete argument " + arg);
        }
    }
    if (!options.list && !options.resave && !options.templates) return usage("nothing to do");
    if ((options.list || options.resave) && !options.data)
        return usage("--list and --resave need --data DIR");
    if (options.data) {
        std::string why;
        if (!readableFolder(*options.data, why)) {
            std::cerr << "hookhammer-editor: cannot read folder " << options.data->string() << ": "
                      << why << "\n";
            return 1;
        }
    }
    return run(options);
}
