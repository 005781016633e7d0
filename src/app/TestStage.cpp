/*
 * Builds a demonstration scene on the runtime's stage, all of it in the constructor; afterwards
 * timers, tweens and touch listeners keep it moving. Children are added from back to front, the
 * sky first. The stage's root holds the display objects, while the callbacks hold weak pointers to
 * them and do nothing once their object is gone. Several callbacks also keep a reference to the
 * runtime, which therefore has to outlive them.
 */
#include "app/TestStage.h"

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <system_error>
#include <vector>

#include "platform/app/Log.h"
#include "platform/display/DrawnArt.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"
#include "platform/events/TouchEvent.h"
#include "platform/sound/WavEncoding.h"

using namespace platform;

namespace {

std::shared_ptr<Shape> shape(std::shared_ptr<DrawnArt> art, double x = 0, double y = 0) {
    auto s = std::make_shared<Shape>(std::move(art));
    s->setPosition(x, y);
    return s;
}

std::shared_ptr<TextField> label(const std::string& text, double size, std::uint32_t color) {
    auto t = std::make_shared<TextField>();
    TextField::Format f;
    f.size = size;
    f.color = color;
    f.bold = true;
    t->setFormat(f);
    t->setText(text);
    return t;
}

// A short two-tone chime, written as a 16-bit mono WAV. Each process writes a file of its own:
// programs started side by side would otherwise read each other's half-written chime.
std::filesystem::path writeChime() {
    auto path = std::filesystem::temp_directory_path() /
                ("zpcat-test-stage-chime-" + std::to_string(getpid()) + ".wav");
    // A quarter of a second: 22050 / 4 is cut to 5512 frames, of which the first 2756 sound at 880
    // Hz and the rest at 1320 Hz.
    const int rate = 22050, frames = rate / 4;
    std::vector<std::int16_t> samples(frames);
    for (int i = 0; i < frames; ++i) {
        double t = double(i) / rate;
        double freq = i < frames / 2 ? 880 : 1320;
        // Fades from 1 to about 0.22 at the end, so that the peak falls from 12000 to roughly 2700
        // and stays well within 16 bits.
        double envelope = std::exp(-6 * t);
        samples[i] = std::int16_t(12000 * envelope * std::sin(2 * std::numbers::pi * freq * t));
    }
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before its path is returned.
    std::ofstream(path, std::ios::binary) << encodePcm16Wav(rate, 1, samples);
    return path;
}

void defineBlinker(Library& library) {
    const std::uint32_t colors[] = {0xffe74c3c, 0xfff1c40f, 0xff2ecc71, 0xff3498db};
    auto def = std::make_shared<ClipDefinition>();
    def->className = "TestBlinker";
    def->pageCount = 4;
    def->autoPlay = true;
    for (int page = 1; page <= 4; ++page) {
        // The same name registers the art and is given to the placement below, which is how the
        // page finds its dot.
        std::string art = "test_blinker_" + std::to_string(page);
        auto dot = std::make_shared<DrawnArt>();
        dot->ellipse({0, 0, 60, 60}, colors[page - 1], 0xff2c3e50, 4);
        library.defineArt(art, dot);
        Placement p;
        p.instanceName = "dot";
        p.className = art;
        // Each dot is placed on a single page, so turning the pages changes the colour: page 1
        // shows colors[0], page 4 colors[3].
        p.firstPage = p.lastPage = page;
        def->placements.push_back(p);
    }
    library.defineClip(def);
}

void spinForever(Runtime& runtime, const std::shared_ptr<DisplayObject>& target) {
    // Back to 0 first: after a full turn the rotation stands at 360, and a tween from there to 360
    // would not move.
    target->setRotation(0);
    TweenOptions o;
    o.ease = {Ease::Linear};
    // Held weakly, so that the endless chain of tweens does not itself keep the object alive; once
    // it is gone, no new turn starts.
    std::weak_ptr<DisplayObject> weak = target;
    o.onComplete = [&runtime, weak] {
        if (auto t = weak.lock()) spinForever(runtime, t);
    };
    runtime.tweens().to(target, 4, {{TweenProperty::Rotation, 360}}, o);
}

}  // namespace

TestStage::TestStage(Runtime& runtime) {
    auto& root = *runtime.stage().root();
    const double w = runtime.stage().width(), h = runtime.stage().height();

    auto sky = std::make_shared<DrawnArt>();
    sky->rect({0, 0, w, h}, 0xff87ceeb);
    sky->rect({0, h - 120, w, 120}, 0xff6ab04c);
    root.addChild(shape(sky));

    auto sun = std::make_shared<DrawnArt>();
    // The rays and the disc are drawn around the origin, the disc from -45 to 45, so that the
    // rotation spins the sun in place instead of swinging it round a corner.
    sun->rect({-70, -8, 140, 16}, 0xffffa502);
    sun->rect({-8, -70, 16, 140}, 0xffffa502);
    sun->ellipse({-45, -45, 90, 90}, 0xffffd32a, 0xffffa502, 6);
    auto sunShape = shape(sun, 140, 140);
    sunShape->setName("sun");
    root.addChild(sunShape);
    spinForever(runtime, sunShape);

    auto title = label("ZP Cat platform test stage", 34, 0xff2c3e50);
    title->setPosition(300, 40);
    root.addChild(title);

    auto seconds = label("0 s", 28, 0xff2c3e50);
    seconds->setName("seconds");
    seconds->setPosition(300, 100);
    root.addChild(seconds);
    secondsTimer_ = runtime.timers().create(1000);
    std::weak_ptr<TextField> weakSeconds = seconds;
    // The timer is captured as a plain pointer: a shared one inside the timer's own callback would
    // be a cycle that never frees it. The tick count serves as the seconds, since the interval is
    // 1000 ms.
    secondsTimer_->onTick([weakSeconds, timer = secondsTimer_.get()] {
        if (auto s = weakSeconds.lock()) s->setText(std::to_string(timer->currentCount()) + " s");
    });
    secondsTimer_->start();

    const auto chime = writeChime();
    bool haveChime = runtime.sound().library().load("chime", chime.string());
    std::error_code ignored;
    // The file is only needed for the load and goes whether or not that worked. The error code
    // keeps a failed removal from throwing.
    std::filesystem::remove(chime, ignored);
    if (!haveChime) log("Test stage: the chime could not be made");

    auto button = std::make_shared<DisplayObjectContainer>();
    button->setName("button");
    auto face = std::make_shared<DrawnArt>();
    face->roundedRect({0, 0, 260, 90}, 24, 0xffe84393, 0xffffffff, 5);
    button->addChild(shape(face));
    auto caption = label("Tap me", 36, 0xffffffff);
    // The box is as wide as the button's face, so that centring the text in it centres it on the
    // button.
    caption->setBox(260, 90);
    // Changes a copy of the format label() set, which keeps the size, colour and bold face.
    auto format = caption->format();
    format.align = TextField::Align::Center;
    caption->setFormat(format);
    caption->setY(18);
    button->addChild(caption);
    // Touches then go to the button as a whole, not to its face or caption.
    button->setMouseChildren(false);
    button->setPosition(w / 2 - 130, h / 2 - 45);
    root.addChild(button);

    auto taps = label("taps: 0", 28, 0xff2c3e50);
    taps->setName("taps");
    taps->setPosition(w / 2 - 60, h / 2 + 70);
    root.addChild(taps);

    // The listener shares ownership of the counter, which so outlives this constructor.
    auto count = std::make_shared<int>(0);
    std::weak_ptr<DisplayObjectContainer> weakButton = button;
    std::weak_ptr<TextField> weakTaps = taps;
    button->addLifetimeListener(TouchEvent::TOUCH_TAP, [&runtime, count, weakButton,
                                                        weakTaps](Event&) {
        auto b = weakButton.lock();
        auto t = weakTaps.lock();
        if (!b || !t) return;
        t->setText("taps: " + std::to_string(++*count));
        runtime.sound().play("chime", 0, 0.8, 1);
        TweenOptions o;
        o.ease = {Ease::BounceOut};
        // The middle is measured before the scale jumps to 1.3: a button at x 270 and 260 wide
        // gives 400.
        o.scaleAbout = Point{b->x() + b->width() / 2, b->y() + b->height() / 2};
        b->setScale(1.3);
        runtime.tweens().to(b, 0.6, {{TweenProperty::ScaleX, 1}, {TweenProperty::ScaleY, 1}}, o);
    });
    button->addLifetimeListener(TouchEvent::TOUCH_ROLL_OVER, [weakButton](Event&) {
        if (auto b = weakButton.lock()) b->setAlpha(0.8);
    });
    button->addLifetimeListener(TouchEvent::TOUCH_ROLL_OUT, [weakButton](Event&) {
        if (auto b = weakButton.lock()) b->setAlpha(1);
    });

    // The definition has to be in the library before create() asks for it by name.
    defineBlinker(runtime.library());
    auto blinker = runtime.library().create("TestBlinker");
    blinker->setName("blinker");
    blinker->setPosition(w - 200, 110);
    root.addChild(blinker);

    // A stripe of squares sliding behind a fixed window.
    auto stripe = std::make_shared<DrawnArt>();
    // Twelve squares at steps of 60 span 710. The stripe lies from 80 to 790 at first and from
    // -300 to 410 at the end, so the window from 120 to 420 has squares in it throughout.
    for (int i = 0; i < 12; ++i) {
        stripe->rect({i * 60.0, 0, 50, 50}, i % 2 ? 0xff6c5ce7 : 0xfffd79a8);
    }
    auto stripeShape = shape(stripe, 80, h - 95);
    root.addChild(stripeShape);
    auto window = std::make_shared<DrawnArt>();
    window->rect({0, 0, 300, 50}, 0xff000000);
    auto windowShape = shape(window, 120, h - 95);
    root.addChild(windowShape);
    stripeShape->setMask(windowShape);
    TweenOptions slide;
    slide.ease = {Ease::Linear};
    // Only the stripe is moved, not its mask. Without an onComplete the slide runs once and stays
    // at -300.
    runtime.tweens().to(stripeShape, 6, {{TweenProperty::X, -300}}, slide);
}
