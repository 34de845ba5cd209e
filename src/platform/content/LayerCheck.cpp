/*
 * Compares the two layer tables in both directions: the first pass walks the game's table for
 * missing names and differing numbers, the second walks the project's for names the game lacks.
 */
#include "LayerCheck.h"

#include <algorithm>

#include "platform/core/Layers.h"

namespace hh {

std::vector<std::string> layerNameMismatches(const std::map<std::string, int>& projectLayers) {
    std::vector<std::string> out;
    for (const layers::NamedLayer& l : layers::kNamed) {
        std::string name(l.name);
        auto it = projectLayers.find(name);
        if (it == projectLayers.end())
            out.push_back("layer " + name + " (" + std::to_string(l.number) +
                          ") is missing from project.json");
        else if (it->second != l.number)
            out.push_back("layer " + name + " is " + std::to_string(l.number) +
                          " in the game but " + std::to_string(it->second) + " in project.json");
    }
    // Numbers are not compared again here: a layer that is 8 in the game and 9 in the project has
    // its line from the first pass and gets no second one.
    for (const auto& [name, number] : projectLayers) {
        bool known = std::any_of(std::begin(layers::kNamed), std::end(layers::kNamed),
                                 [&](const layers::NamedLayer& l) { return l.name == name; });
        if (!known)
            out.push_back("project.json names layer " + name + " (" + std::to_string(number) +
                          "), which the game does not know");
    }
    return out;
}

}  // namespace hh
