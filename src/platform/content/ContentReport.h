#pragma once

#include <string>
#include <vector>

namespace platform {

// What was wrong with the content: each problem names the file and the thing in it (a class,
// a child, a symbol, a sound, a font) and is logged once, when it is found.
class ContentReport {
public:
    struct Problem {
        std::string file;
        std::string name;
        std::string message;
    };

    void add(std::string file, std::string name, std::string message);
    // Takes over the problems of a report filled elsewhere (they were logged there).
    void merge(ContentReport&& other);

    bool ok() const { return problems_.empty(); }
    const std::vector<Problem>& problems() const { return problems_; }

private:
    std::vector<Problem> problems_;
};

}  // namespace platform
