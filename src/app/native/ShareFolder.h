#pragma once

#include <filesystem>
#include <optional>
#include <utility>

#include "platform/codec/Bytes.h"
#include "platform/graphics/BitmapData.h"

// Where the desktop keeps what the player shares: numbered PNG files in one folder.
class ShareFolder {
public:
    explicit ShareFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // The path written, none when the folder or the file cannot be written.
    std::optional<std::filesystem::path> savePng(const platform::Bytes& png) const;
    std::optional<std::filesystem::path> savePng(const platform::BitmapData& bitmap) const;

private:
    // The first "share-N.png" not taken yet; none when the folder cannot be made.
    std::optional<std::filesystem::path> nextFile() const;

    std::filesystem::path folder_;
};
