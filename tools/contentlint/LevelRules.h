#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace hh {

class GameObject;
class World;

// What the shipped levels must hold between them. A shipped level is a scene whose board keeps
// progress (a `progressKey`); test rooms keep none.
class LevelRules {
  public:
    // Checks the loaded scene of `world` if it is a shipped level: the common content of a
    // level, its board's settings in range, and every template its objects create by name.
    // Remembers its tags and classes for `finish`.
    void checkScene(World& world, const std::string& scene, std::vector<std::string>& problems);
    // Tags a template brings in (a character's hammer, a brick, a rain drop), and its classes,
    // which a level whose board names it as a character template places.
    void noteTemplate(const std::string& name, GameObject& instance);
    // Every tag and class the game's levels are meant to show is in some shipped level.
    void finish(World& world, std::vector<std::string>& problems) const;

    int shippedLevels() const { return levels_; }

  private:
    std::set<std::string> tags_, classes_;
    std::map<std::string, std::set<std::string>> templateClasses_;
    int levels_ = 0;
};

}  // namespace hh
