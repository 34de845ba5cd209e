// hookhammer-editor: the level editor's files from the command line.
//   --data DIR --list      load both layer files from DIR as the editor does and list the items
//   --data DIR --resave    load them and save them back as the editor's save button does
//   --templates            the palette's template names, tab 0 then tab 1
//   --content DIR          content folder (default: the source tree's)
#include <array>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "editor/model/EditorLevel.h"
#include "editor/model/LayerFile.h"
#include "editor/model/LevelFiles.h"
#include "editor/scene/EditorContent.h"

namespace {

using namespace hh::editor;

// The parsed command line. data stays empty unless --data is given, which is how main() and run()
// tell a template listing from work on a level.
struct Options {
    std::optional<std::filesystem::path> data;
    std::filesystem::path content = builtInContentRoot();
    bool list = false;
    bool resave = false;
    bool templates = false;
};

constexpr const char* kUsage =
    "usage: hookhammer-editor --data DIR [--list] [--resave] | --templates [--content DIR]\n"
    "  --data DIR     the folder holding MapInfoDataOne.txt and MapInfoDataTwo.txt\n"
    "  --list         print the items of both layers, sorted by layer, x, y\n"
    "  --resave       save both layers back as the editor's save button does\n"
    "  --templates    print the palette's template names in palette order\n"
    "  --content DIR  the game's content folder\n"
    "  --help         this text\n";

int usage(const std::string& problem) {
    std::cerr << "hookhammer-editor: " << problem << "\n" << kUsage;
    // Exit code 2 marks a wrong command line; failures while working give 1.
    return 2;
}

// A folder the editor can list and read.
bool readableFolder(const std::filesystem::path& folder, std::string& why) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        // A path that exists but is no folder sets no error code, so it gets a text of its own.
        why = ec ? ec.message() : "not a folder";
        return false;
    }
    // Opening the folder for listing finds missing read permission, which the test above does not.
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    return true;
}

// Prints one line per item: layer, x, y, name, then kSlotCount values. An item at x 3, y 5 of
// layer 0 begins "0 3 5"; without an attribute record each slot is a dash, so the number of
// columns stays the same.
void printItems(const EditorLevel& level) {
    std::string out;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        level.forEachItem(layer, [&](int x, int y, std::string_view name) {
            out += std::to_string(layer) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                   std::string(name);
            const GridAttribute* record = level.record(layer, x, y);
            for (int slot = 0; slot < kSlotCount; ++slot)
                out += " " + (record ? std::to_string(record->datas[slot]) : std::string("-"));
            out += "\n";
        });
    }
    std::cout << out;
}

// The level is read as the editor scene reads it, with the palette's templates, but without the
// scene: no objects stand for the items, so a full grid loads and saves in a moment.
int run(const Options& options) {
    std::vector<std::string> warnings;
    std::vector<std::string> palette;
    std::string error;
    // The palette is needed in every mode, because its templates are added to the level before the
    // layer files are loaded.
    if (!readPaletteTemplates(options.content, palette, &error)) {
        std::cerr << "hookhammer-editor: " << error << "\n";
        return 1;
    }
    // Listing the templates does not end the run; --data work given along with it still follows.
    if (options.templates)
        for (const std::string& name : palette) std::cout << name << "\n";
    EditorLevel level;
    for (const std::string& name : palette)
        if (!level.addTemplate(name)) warnings.push_back("编辑器模板名无效: " + name);
    int status = 0;
    if (options.data) {
        std::array<LayerLoad, kLayerCount> loads = loadLevelFiles(level, *options.data);
        for (int layer = 0; layer < kLayerCount; ++layer) {
            const std::string name(kLayerFileNames[layer]);
            if (auto w = fileStateWarning(loads[layer].state, layerFilePath(*options.data, name)))
                warnings.push_back(*w);
            if (auto w = skippedEntriesWarning(name, loads[layer].report)) warnings.push_back(*w);
        }
        // Listed before saving, so the output shows the level as it was loaded.
        if (options.list) printItems(level);
        if (options.resave) {
            // Copies of damaged files are made before anything is written, and the loop below
            // relies on the outcome in copyKept.
            keepDamagedCopies(loads, *options.data);
            for (int layer = 0; layer < kLayerCount; ++layer) {
                const LayerLoad& load = loads[layer];
                const std::filesystem::path file =
                    layerFilePath(*options.data, kLayerFileNames[layer]);
                // An unreadable file, or a damaged one without a copy, must not be overwritten, as
                // its content would be lost.
                if (load.state == LayerFileState::Unreadable || (load.damaged && !load.copyKept)) {
                    std::cerr << "hookhammer-editor: not saving over " << kLayerFileNames[layer]
                              << ".txt: it is " << describe(load.state)
                              << (load.damaged ? " and no copy of it could be kept" : "") << "\n";
                    status = 1;
                } else if (load.damaged) {
                    std::cerr << "hookhammer-editor: " << kLayerFileNames[layer]
                              << ".txt is damaged; a copy is kept at "
                              << damagedCopyPath(file).string() << "\n";
                }
            }
            // Decided after both layers are checked: one file that must be kept blocks saving the
            // other too, so the pair is not left half written.
            const bool mayWrite = status == 0;
            const auto saved =
                mayWrite ? saveLayerFiles(level, *options.data) : std::array<bool, kLayerCount>{};
            // If saving was held back, the array is all false; without the mayWrite test each
            // layer would be reported as a failed save.
            for (int layer = 0; mayWrite && layer < kLayerCount; ++layer) {
                if (saved[layer]) continue;
                warnings.push_back("关卡文件保存失败: " +
                                   layerFilePath(*options.data, kLayerFileNames[layer]).string());
                status = 1;
            }
        }
    }
    // Warnings go to the error stream, so the item and template lists on standard output can be
    // read by another program.
    for (const std::string& line : warnings) std::cerr << "hookhammer-editor: " << line << "\n";
    // Flushing first brings out a late write error, such as a full disk, so that the stream test
    // below turns it into exit code 1.
    std::cout.flush();
    return std::cout ? status : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes effect as soon as it is reached, but a wrong argument before it has already ended
        // in usage().
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        // As the last argument, --data has no value and falls through to the usage error;
        // --content does the same.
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
    // --data or --content alone asks for no output or change, so it is refused.
    if (!options.list && !options.resave && !options.templates) return usage("nothing to do");
    if ((options.list || options.resave) && !options.data)
        return usage("--list and --resave need --data DIR");
    if (options.data) {
        std::string why;
        // Checked before run(), so a mistyped folder is reported as such and not as missing layer
        // files.
        if (!readableFolder(*options.data, why)) {
            std::cerr << "hookhammer-editor: cannot read folder " << options.data->string() << ": "
                      << why << "\n";
            return 1;
        }
    }
    return run(options);
}
