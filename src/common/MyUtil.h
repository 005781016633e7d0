#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/display/DisplayObject.h"
#include "platform/geom/Point.h"
#include "platform/tween/Ease.h"

// General helpers of the game: random integers, time stamps and their display, angles and
// distances, and animated scaling about a point.
class MyUtil {
public:
    // An integer from min to max; the two end values come half as often as each value between.
    static int getRandom(int min, int max);

    // Now, in Unix seconds with the milliseconds as a fraction.
    static double getTimestamp();
    // "hh:mm:ss" of a duration in seconds, or "dd:hh:mm:ss" with the days; without them whole
    // days are dropped.
    static std::string getFormattedTime(double timestampSeconds, bool showDays = false);
    // The number's text with "0" put in front until it is `places` characters long.
    static std::string addLeadingZero(long long val, int places = 2);

    // Scales the object to (sX, sY) over `duration` seconds while the point stays where it is
    // (its box centre unless customCenter is given, in its parent's space); linear unless an
    // ease is given. An object that is none or not on stage is left alone and nothing is called.
    static void scaleAnimatedFromCenter(const std::shared_ptr<platform::DisplayObject>& uiObject,
                                        double duration, double sX = 1, double sY = 1,
                                        std::optional<platform::EaseSpec> ease = std::nullopt,
                                        std::optional<platform::Point> customCenter = std::nullopt,
                                        std::function<void()> onFinish = nullptr);
    // The centre of the object's box in its parent's space, or only half its size; none for none.
    // The box is where the content lies, wherever the art's registration point is.
    static std::optional<platform::Point> getCenter(const platform::DisplayObject* obj,
                                                    bool ignorePoisition = false);

    // Direction from source to destination in degrees: 0 is right, positive turns clockwise.
    static double getAngle(platform::Point sourcePoint, platform::Point destinationPoint);
    // Straight-line distance; each square is cut to a whole 32-bit integer before the sum.
    static double lineDistance(platform::Point point1, platform::Point point2);

    // A new instance of the library class, or none for an unknown name.
    static std::shared_ptr<platform::DisplayObject> createInstance(const std::string& className);

    // The leading decimal integer of a text: white space skipped, an optional sign, the digits
    // up to the first other character; 0 when there are none. Beyond the int range it saturates.
    static int parseLeadingInteger(std::string_view text);
};
