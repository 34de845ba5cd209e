/*
 * Loads and saves layer files through the model's file functions and logs what goes wrong. Load
 * remembers the file's state and has a damaged file copied; if the copy fails, the path joins a
 * set that Save checks before it writes.
 */
#include "LoadData.h"

#include "editor/model/LevelFiles.h"
#include "platform/core/World.h"

namespace hh::editor {

bool LoadData::Load(std::string& saveData, const std::string& path, const std::string& filename) {
    const std::filesystem::path file = std::filesystem::path(path) / filename;
    lastState_ = readLayerFile(file, saveData);
    if (auto warning = fileStateWarning(lastState_, file)) world().log().warning(*warning);
    if (lastState_ == LayerFileState::Damaged) KeepDamagedCopy(path, filename);
    // What a damaged file still holds is loaded; its copy keeps the rest.
    return lastState_ == LayerFileState::Read || !saveData.empty();
}

void LoadData::KeepDamagedCopy(const std::string& path, const std::string& filename) {
    const std::filesystem::path file = std::filesystem::path(path) / filename;
    if (keepDamagedCopy(file)) {
        world().log().warning("已保留损坏的关卡文件副本: " + damagedCopyPath(file).string());
        return;
    }
    // Nothing takes a path out again, so the block lasts as long as this component. It is matched
    // by the path as written, so Load and Save need the same path and filename.
    mustNotOverwrite_.insert(file);
    world().log().error("无法保留损坏的关卡文件副本, 不会覆盖: " + file.string());
}

bool LoadData::Save(const std::string& data, const std::string& path, const std::string& filename) {
    const std::filesystem::path file = std::filesystem::path(path) / filename;
    if (mustNotOverwrite_.count(file)) {
        world().log().error("不覆盖没有副本的损坏关卡文件: " + file.string());
        return false;
    }
    if (writeLayerFile(file, data)) return true;
    world().log().error("关卡文件保存失败: " + file.string());
    return false;
}

}  // namespace hh::editor
