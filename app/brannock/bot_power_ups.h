// Which power-up control the autoplay bot presses when a building is in view: none, each in
// turn, or always the one named (--autoplay-powerups[=tornado|lightning|gorilla]).
#pragma once

namespace app {

enum class BotPowerUps { None, InTurn, Tornado, Lightning, Gorilla };

}  // namespace app
