#pragma once

// The current runtime's facilities one at a time. Code that uses a few of them includes this and
// the headers of those it uses, rather than the runtime and everything it owns, so that a change
// to one facility rebuilds only the code that uses it.
namespace platform {

class Application;
class Clock;
class HttpClient;
class Library;
class NativeRegistry;
class Random;
class SoundSystem;
class Stage;
class StoreDirectory;
class TimerManager;
class Tweener;

namespace current {

// Whether a runtime exists; the others need one.
bool exists();
const Clock& clock();
TimerManager& timers();
Tweener& tweens();
SoundSystem& sound();
StoreDirectory& stores();
HttpClient& http();
NativeRegistry& native();
Stage& stage();
Application& application();
Random& random();
Library& library();

}  // namespace current
}  // namespace platform
