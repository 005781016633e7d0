/*
 * Forwards each call to the one current Runtime, looked up afresh every time, so nothing is cached
 * here. Apart from exists(), the functions go through Runtime::current(), which asserts that there
 * is a runtime. The references returned point into that runtime and must not outlive it.
 */
#include "platform/app/CurrentRuntime.h"

#include "platform/app/Runtime.h"

namespace platform::current {

bool exists() {
    return Runtime::exists();
}
const Clock& clock() {
    return Runtime::current().clock();
}
TimerManager& timers() {
    return Runtime::current().timers();
}
Tweener& tweens() {
    return Runtime::current().tweens();
}
SoundSystem& sound() {
    return Runtime::current().sound();
}
StoreDirectory& stores() {
    return Runtime::current().stores();
}
HttpClient& http() {
    return Runtime::current().http();
}
NativeRegistry& native() {
    return Runtime::current().native();
}
Stage& stage() {
    return Runtime::current().stage();
}
Application& application() {
    return Runtime::current().application();
}
Random& random() {
    return Runtime::current().random();
}
Library& library() {
    return Runtime::current().library();
}

}  // namespace platform::current
