#pragma once

#include <random>
#include <string>

namespace hh::test {

// One to eight random edits of a seed (overwrite, erase, insert, cut short): the mutation the
// bounded fuzz runs share, so every decoder meets the same kinds of damage.
inline std::string mutateBytes(std::mt19937& random, std::string input) {
    int edits = 1 + static_cast<int>(random() % 8);
    for (int e = 0; e < edits && !input.empty(); ++e) {
        size_t at = random() % input.size();
        switch (random() % 4) {
            case 0:
                input[at] = static_cast<char>(random());
                break;
            case 1:
                input.erase(at, 1 + random() % 4);
                break;
            case 2:
                input.insert(at, 1, static_cast<char>(random()));
                break;
            case 3:
                input.resize(at);
                break;
        }
    }
    return input;
}

}  // namespace hh::test
