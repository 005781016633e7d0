/*
 * Implements stateless helpers for numbers, time texts, geometry and tweens. Those that need the
 * clock, the random source, the stage, the tweener or the library take them from platform::current
 * at each call, so a runtime must be in place by then. The number helpers take care at the edges
 * of the int range, by widening, wrapping or saturating.
 */
#include "common/MyUtil.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "platform/app/CurrentRuntime.h"
#include "platform/app/Random.h"
#include "platform/app/Stage.h"
#include "platform/display/Library.h"
#include "platform/time/Clock.h"
#include "platform/tween/Tweener.h"

namespace {

// A value cut to a whole 32-bit integer: the fraction dropped, wrapped modulo 2^32.
std::int64_t cutToInt32(double value) {
    // NaN and the infinities have no whole value to wrap, so they become 0.
    if (!std::isfinite(value)) return 0;
    // The remainder fits in 64 bits however large the value was, which keeps the cast defined.
    // 4294967301 leaves 5, and 2147483648 comes out of the casts below as -2147483648.
    const auto wrapped = static_cast<std::int64_t>(std::fmod(std::trunc(value), 4294967296.0));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(wrapped));
}

}  // namespace

int MyUtil::getRandom(int min, int max) {
    // Equal ends return without drawing, so the random sequence does not advance.
    if (min == max) return min;
    // Subtracted as doubles, because max - min can exceed the int range.
    const double span = static_cast<double>(max) - static_cast<double>(min);
    // For 1 to 3 the span is 2: a draw below 0.25 gives offset 0, one from 0.25 up to 0.75 gives
    // 1, and one from 0.75 gives 2.
    const double offset = std::floor(platform::current::random().next() * span + 0.5);
    return static_cast<int>(min + offset);
}

double MyUtil::getTimestamp() {
    const double seconds = platform::current::clock().unixTime();
    return std::floor(seconds * 1000) / 1000;
}

std::string MyUtil::getFormattedTime(double timestampSeconds, bool showDays) {
    const auto whole = [](double v) { return static_cast<long long>(std::trunc(v)); };
    // Each unit is the total in that unit, reduced by the next larger one and cut. 93784 seconds
    // give 4 seconds, 3 minutes and 2 hours, so "02:03:04", or "01:02:03:04" with the day.
    const long long seconds = whole(std::fmod(timestampSeconds, 60));
    const long long minutes = whole(std::fmod(timestampSeconds / 60, 60));
    const long long hours = whole(std::fmod(timestampSeconds / 60 / 60, 24));
    std::string text =
        addLeadingZero(hours) + ":" + addLeadingZero(minutes) + ":" + addLeadingZero(seconds);
    if (showDays) text = addLeadingZero(whole(timestampSeconds / 60 / 60 / 24)) + ":" + text;
    return text;
}

std::string MyUtil::addLeadingZero(long long val, int places) {
    std::string text = std::to_string(val);
    // A text that is already long enough is never shortened, and the test keeps the unsigned
    // subtraction from going below zero.
    if (static_cast<int>(text.size()) < places) text.insert(0, places - text.size(), '0');
    return text;
}

void MyUtil::scaleAnimatedFromCenter(const std::shared_ptr<platform::DisplayObject>& uiObject,
                                     double duration, double sX, double sY,
                                     std::optional<platform::EaseSpec> ease,
                                     std::optional<platform::Point> customCenter,
                                     std::function<void()> onFinish) {
    const auto& stageRoot = platform::current::stage().root();
    if (!uiObject || !stageRoot || uiObject->root() != stageRoot.get()) return;
    platform::TweenOptions options;
    options.ease = ease.value_or(platform::Ease::Linear);
    // getCenter() gives none only for a null object, which was turned away above, so it can be
    // dereferenced here.
    options.scaleAbout = customCenter ? *customCenter : *getCenter(uiObject.get());
    options.onComplete = std::move(onFinish);
    platform::current::tweens().to(
        uiObject, duration,
        {{platform::TweenProperty::ScaleX, sX}, {platform::TweenProperty::ScaleY, sY}},
        std::move(options));
}

std::optional<platform::Point> MyUtil::getCenter(const platform::DisplayObject* obj,
                                                 bool ignorePoisition) {
    if (!obj) return std::nullopt;
    if (ignorePoisition) return platform::Point{obj->width() / 2, obj->height() / 2};
    // The box itself, not x + width / 2: art is registered at any point of its box.
    const platform::Rect box = obj->getBounds(obj->parent());
    return platform::Point{box.x + box.width / 2, box.y + box.height / 2};
}

double MyUtil::getAngle(platform::Point sourcePoint, platform::Point destinationPoint) {
    const double dx = destinationPoint.x - sourcePoint.x;
    const double dy = destinationPoint.y - sourcePoint.y;
    // The result lies between -180 and 180. From (0, 0) to (0, 10) it is 90, which is straight
    // down on the stage.
    return std::atan2(dy, dx) * 180 / std::numbers::pi;
}

double MyUtil::lineDistance(platform::Point point1, platform::Point point2) {
    const double dx = point2.x - point1.x;
    const double dy = point2.y - point1.y;
    // The cut values are summed as 64-bit integers, so adding two large ones cannot overflow. From
    // (0, 0) to (1.5, 2) the squares 2.25 and 4 become 2 and 4, and the result is the root of 6,
    // not 2.5.
    return std::sqrt(static_cast<double>(cutToInt32(dx * dx) + cutToInt32(dy * dy)));
}

std::shared_ptr<platform::DisplayObject> MyUtil::createInstance(const std::string& className) {
    return platform::current::library().create(className);
}

int MyUtil::parseLeadingInteger(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    // One more than the largest int, which is the magnitude of the smallest: "-2147483648" is read
    // exactly, while "2147483648" is clamped to 2147483647 at the end.
    constexpr long long kLimit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    long long magnitude = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        // Capped at every digit, so even a very long run of digits cannot overflow the magnitude.
        magnitude = std::min(magnitude * 10 + (text[at] - '0'), kLimit);
    }
    const long long value = negative ? -magnitude : magnitude;
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}
