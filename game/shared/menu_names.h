// The screens the hub switches: top menus that replace each other, and pop-ups drawn over the
// current top menu. The values index the hub's menusList and subMenusList.
#pragma once

#include <string>
#include <vector>

#include "engine/core/field_codec.h"

namespace game {

enum class MenuNames { GAME_PLAY = 0, GAME_OVER = 1 };

enum class SubMenuNames {
    SETTING = 0,
    WATCHING_VIDEO_AD = 1,
    RATE_US = 2,
    WATCHING_VIDEO_AD_TORNADO = 3,
    TORNADO_CONGRATS_POPUP = 4,
    LIGHTBOMB_CONGRATS_POPUP = 5,
    STORE = 6,
    STARS_SUCCESS = 7,
    CONVERT_TO_TORNADO = 8,
    CONVERT_TO_LIGHTBOMB = 9,
    NOT_ENOUGH_STARS = 10,
    GORILLA_POWER = 11,
    GORILLA_POWER_CONGRATS_POPUP = 12,
    WATCHING_VIDEO_AD_GORILLA = 13,
    NO_VIDEO_POPUP = 14,
};

inline constexpr int kMenuCount = 2;
inline constexpr int kSubMenuCount = 15;

// The number an operation like showSubMenu takes for a pop-up.
constexpr int toIndex(SubMenuNames menu) { return static_cast<int>(menu); }

}  // namespace game

// Scene files may name the values ("GAME_OVER") as well as number them.
template <>
struct engine::EnumNames<game::MenuNames> {
    static constexpr bool available = true;
    static const std::vector<std::string>& names() {
        static const std::vector<std::string> n{"GAME_PLAY", "GAME_OVER"};
        return n;
    }
};

template <>
struct engine::EnumNames<game::SubMenuNames> {
    static constexpr bool available = true;
    static const std::vector<std::string>& names() {
        static const std::vector<std::string> n{"SETTING",
                                                "WATCHING_VIDEO_AD",
                                                "RATE_US",
                                                "WATCHING_VIDEO_AD_TORNADO",
                                                "TORNADO_CONGRATS_POPUP",
                                                "LIGHTBOMB_CONGRATS_POPUP",
                                                "STORE",
                                                "STARS_SUCCESS",
                                                "CONVERT_TO_TORNADO",
                                                "CONVERT_TO_LIGHTBOMB",
                                                "NOT_ENOUGH_STARS",
                                                "GORILLA_POWER",
                                                "GORILLA_POWER_CONGRATS_POPUP",
                                                "WATCHING_VIDEO_AD_GORILLA",
                                                "NO_VIDEO_POPUP"};
        return n;
    }
};
