#include "LoadData.h"

#include "editor/model/LevelFiles.h"
#include "platform/core/World.h"

namespace hh::editor {

bool LoadData::Load(std::string& saveData, const std::string& path, const std::string& filename) {
    const std::filesystem::path file = std::filesystem::path(path) / filename;
    lastState_ = readLayerFile(file, saveData);
    if (auto warning = fileStateWarning(lastState_, file)) world().log().warning(*warning);
    return lastState_ == LayerFileState::Read;
}

bool LoadData::Save(const std::string& data, const std::string& path, const std::string& filename) {
    const std::filesystem::path file = std::filesystem::path(path) / filename;
    if (writeLayerFile(file, data)) return true;
    world().log().error("关卡文件保存失败: " + file.string());
    return false;
}

}  // namespace hh::editor
