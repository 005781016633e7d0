#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>

namespace platform::sfx {

// One note of a part: where it starts and how long it is held, in beats, and its MIDI pitch.
struct Note {
    double beat = 0.0;
    double beats = 0.0;
    int midi = 0;
};

inline double midiToHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

namespace note_text {

// A string literal held in a type, so a part's notes can be read at compile time.
template <std::size_t N>
struct Text {
    consteval Text(const char (&text)[N]) {
        for (std::size_t i = 0; i < N; ++i) chars[i] = text[i];
    }
    constexpr std::string_view view() const { return {chars, N - 1}; }
    char chars[N]{};
};

struct Token {
    bool rest = false;
    int midi = 0;
    int sixteenths = 0;
};

// The readers are constexpr and run only inside the consteval entry points (`countNotes`,
// `_notes`), so a malformed part still fails the build; clang 14 refuses consteval calls made
// from a consteval template.
constexpr bool isSpace(char c) {
    return c == ' ' || c == '\n';
}

constexpr int digits(std::string_view text, std::size_t& at) {
    if (at >= text.size() || text[at] < '0' || text[at] > '9') throw "a number is missing";
    int value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        value = value * 10 + (text[at++] - '0');
    }
    return value;
}

// "E5:2" is E in octave 5 (MIDI 76) for two sixteenths; "F#4", "Bb3"; "r:4" rests.
constexpr Token readToken(std::string_view text, std::size_t& at) {
    Token token;
    const char letter = text[at++];
    if (letter == 'r') {
        token.rest = true;
    } else {
        constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
        if (letter < 'A' || letter > 'G') throw "a pitch is C, D, E, F, G, A or B";
        int semitone = kSemitones[letter - 'A'];
        if (at < text.size() && (text[at] == '#' || text[at] == 'b')) {
            semitone += text[at++] == '#' ? 1 : -1;
        }
        token.midi = 12 * (digits(text, at) + 1) + semitone;
    }
    if (at >= text.size() || text[at++] != ':') throw "a note needs ':' and its length";
    token.sixteenths = digits(text, at);
    return token;
}

// Visits the notes and rests in order; every bar, closed by '|' or the end, must hold exactly
// four beats, so a slip in one bar cannot shift the rest of the part.
template <typename Visit>
constexpr void forEachToken(std::string_view text, Visit visit) {
    int barSixteenths = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        if (isSpace(text[at])) {
            ++at;
        } else if (text[at] == '|') {
            if (barSixteenths != 16) throw "a bar holds sixteen sixteenths";
            barSixteenths = 0;
            ++at;
        } else {
            const Token token = readToken(text, at);
            barSixteenths += token.sixteenths;
            visit(token);
        }
    }
    if (barSixteenths != 16) throw "a bar holds sixteen sixteenths";
}

consteval std::size_t countNotes(std::string_view text) {
    std::size_t count = 0;
    forEachToken(text, [&](Token token) { count += token.rest ? 0 : 1; });
    return count;
}

}  // namespace note_text

// The notes of a part and its whole length in beats.
template <std::size_t N>
struct Part {
    std::array<Note, N> notes{};
    double beats = 0.0;
};

// A part written as text in bars of four beats separated by '|', parsed while compiling: a
// malformed part does not build. Notes follow one another from beat 0.
template <note_text::Text text>
consteval auto operator""_notes() {
    Part<note_text::countNotes(text.view())> part;
    std::size_t index = 0;
    note_text::forEachToken(text.view(), [&](note_text::Token token) {
        const double beats = token.sixteenths / 4.0;
        if (!token.rest) part.notes[index++] = Note{part.beats, beats, token.midi};
        part.beats += beats;
    });
    return part;
}

}  // namespace platform::sfx
