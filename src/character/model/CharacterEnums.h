#pragma once

#include <cstdint>

namespace hh {

// Both travel as 32-bit integers in the character state stream.
enum class Player_Status : int32_t {
    Alive = 0,
    Dizz = 1,
    Dead = 2,
    Elec = 3,
    Ice = 4,
};
inline constexpr int32_t kPlayerStatusCount = 5;

enum class Gouzi_Status : int32_t {
    None = 0,
    Gouzi_Shenchu = 1,
    Gouzi_Suohui = 2,
    Gouzi_GouzhuQiang = 3,
    Gouzi_GouzhuJuese = 4,
    Gouzi_GouzhuDaoju = 5,
};
inline constexpr int32_t kGouziStatusCount = 6;

}  // namespace hh
