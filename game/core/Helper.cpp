/*
 * Turns engine values into log text with two decimals per number, and supplies the delayed call
 * and the debug pause.
 */
#include "game/core/Helper.h"

#include <cstdio>

#include "engine/core/Application.h"

namespace {
std::string Fixed2(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}
}  // namespace

std::string ToText(eng::Vector2 v) { return "(" + Fixed2(v.x) + ", " + Fixed2(v.y) + ")"; }
std::string ToText(eng::Vector3 v) { return "(" + Fixed2(v.x) + ", " + Fixed2(v.y) + ", " + Fixed2(v.z) + ")"; }
std::string ToText(eng::Quaternion q) {
    return "(" + Fixed2(q.x) + ", " + Fixed2(q.y) + ", " + Fixed2(q.z) + ", " + Fixed2(q.w) + ")";
}
std::string ToText(eng::Color c) {
    return "RGBA(" + Fixed2(c.r) + ", " + Fixed2(c.g) + ", " + Fixed2(c.b) + ", " + Fixed2(c.a) + ")";
}
std::string ToText(const eng::Object* o) { return o ? o->name() : "Null"; }

// Both parameters are taken by value because the coroutine outlives the call, and references could
// dangle across the waits. An empty `action` is skipped, yet both waits still run.
eng::Sequence Helper::InvokeAction(std::function<void()> action, float delay) {
    co_await eng::WaitSeconds(delay);
    if (action) action();
    co_await eng::NextFrame();
}

void Helper::Pause() { eng::Application::RequestDebugPause(); }
