#pragma once

#include <nlohmann/json.hpp>

// The run as the driver's `state` answer shows it: the game variables, the powers, the item
// counts in memory, the weapon, theme and skin, the controller's fingers, the hero and the menu.
void reportRunState(nlohmann::json& state);
