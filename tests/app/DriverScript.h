#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

// A driver script whose answers are found again by the name given to a command.
class DriverScript {
public:
    void add(const std::string& command) { commands_.push_back(command); }
    void add(const std::string& name, const std::string& command) {
        names_.push_back({name, static_cast<int>(commands_.size())});
        commands_.push_back(command);
    }
    const std::vector<std::string>& commands() const { return commands_; }
    int indexOf(const std::string& name) const {
        for (const auto& [n, i] : names_) {
            if (n == name) return i;
        }
        return -1;
    }

private:
    std::vector<std::string> commands_;
    std::vector<std::pair<std::string, int>> names_;
};

// The text of the first node named `name` in a dumped subtree.
inline std::string textOf(const nlohmann::json& node, const std::string& name) {
    if (node.value("name", "") == name && node.contains("text")) return node["text"];
    for (const auto& child : node.value("children", nlohmann::json::array())) {
        std::string found = textOf(child, name);
        if (!found.empty()) return found;
    }
    return "";
}
