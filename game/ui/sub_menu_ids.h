// The pop-ups the menus open through the hub's showSubMenu, by their SubMenuNames value.
#pragma once

namespace game::sub_menu {

constexpr int SETTING = 0;
constexpr int RATE_US = 2;
constexpr int TORNADO_CONGRATS_POPUP = 4;
constexpr int LIGHTBOMB_CONGRATS_POPUP = 5;
constexpr int STORE = 6;
constexpr int STARS_SUCCESS = 7;
constexpr int CONVERT_TO_TORNADO = 8;
constexpr int CONVERT_TO_LIGHTBOMB = 9;
constexpr int NOT_ENOUGH_STARS = 10;
constexpr int GORILLA_POWER = 11;
constexpr int GORILLA_POWER_CONGRATS_POPUP = 12;

}  // namespace game::sub_menu
