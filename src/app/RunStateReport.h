#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The run as the driver's `state` answer shows it: the game variables, the powers, the item
// counts in memory, the weapon, theme and skin, the controller's fingers, the hero with its hit
// box and the enemy it touches, the enemies and the menu.
void reportRunState(nlohmann::json& state);

// The driver's `theme N`: chooses a theme as the settings page does (the world follows at the
// next run); answers the theme in force and whether it was stored.
nlohmann::json chooseTheme(const std::vector<std::string>& words);
