#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace hh {

class Log;

// Stored preferences: int, float and string values by UTF-8 key, kept in one file that is
// replaced atomically on save. Changes are saved by flush() (the World flushes every frame).
class Preferences {
  public:
    Preferences(std::filesystem::path file, Log& log);

    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }
    int getInt(const std::string& key, int fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    void deleteKey(const std::string& key);
    void deleteAll();

    bool flush();  // writes when anything changed; false when the write failed
    const std::filesystem::path& file() const { return file_; }

  private:
    using Value = std::variant<int, float, std::string>;
    void load();
    void set(const std::string& key, Value v);
    bool keepDamagedCopy();

    enum class Saving { Normal, Never };  // Never: the location is not a file

    std::filesystem::path file_;
    Log& log_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
    bool damaged_ = false;  // the file on disk could not be read whole: copy it before saving
    Saving saving_ = Saving::Normal;
    int failedFlushes_ = 0;
    int skipFlushes_ = 0;
};

}  // namespace hh
