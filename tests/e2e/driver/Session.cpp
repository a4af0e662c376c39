/*
 * Turns the words of a command into a window handle, either given directly in hexadecimal or
 * searched by class among the current window's descendants. The descendants are listed anew for
 * each search, so no list of controls is kept between commands. A lookup that finds nothing ends
 * in DriverError.
 */
#include "Session.h"

#include "Words.h"

namespace orvo::driver {

namespace {

const std::string& WordAt(const Words& words, std::size_t at) {
    if (at >= words.size()) throw DriverError("a control needs a class and a caption or #n");
    return words[at];
}

HWND NthOfClass(const std::vector<HWND>& controls, const std::string& className, std::size_t n) {
    for (HWND control : controls) {
        // The class is tested first, so n counts down on matches alone: with n = 1 the first match
        // is passed over and the second returned.
        if (ClassMatches(control, className) && n-- == 0) return control;
    }
    return nullptr;
}

HWND WithCaption(const std::vector<HWND>& controls, const std::string& className, const std::string& caption) {
    HWND hidden = nullptr;
    for (HWND control : controls) {
        if (!ClassMatches(control, className) || WindowText(control) != caption) continue;
        if (::IsWindowVisible(control)) return control;
        if (!hidden) hidden = control;
    }
    return hidden;
}

}  // namespace

HWND Session::Window() const {
    // The stored handle goes stale when its window closes, so it is tested at each use.
    if (!window || !::IsWindow(window)) throw DriverError("no current window: use wait-window");
    return window;
}

HWND Session::Control(const Words& words, std::size_t& at) const {
    const std::string& first = WordAt(words, at++);
    // This form takes one word and never calls Window(), so it works without a current window.
    if (first.starts_with("0x")) {
        const auto handle = reinterpret_cast<HWND>(std::stoull(first, nullptr, 16));
        if (!::IsWindow(handle)) throw DriverError("no window " + first);
        return handle;
    }
    const std::string& which = WordAt(words, at++);
    const auto controls = Descendants(Window());
    const HWND found = which.starts_with("#") ? NthOfClass(controls, first, std::stoul(which.substr(1)))
                                              : WithCaption(controls, first, which);
    if (!found) throw DriverError("no control " + first + " " + which);
    return found;
}

}  // namespace orvo::driver
