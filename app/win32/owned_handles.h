// Owners for the window system's handles: a font deleted and a window destroyed when the
// owner goes.
#pragma once

#include <windows.h>

#include <utility>

namespace xolrc::win32 {

class UniqueFont {
public:
    UniqueFont() = default;
    explicit UniqueFont(HFONT font) : font_(font) {}
    ~UniqueFont() { reset(); }
    UniqueFont(UniqueFont&& other) noexcept : font_(std::exchange(other.font_, nullptr)) {}
    UniqueFont& operator=(UniqueFont&& other) noexcept {
        if (this != &other) {
            reset();
            font_ = std::exchange(other.font_, nullptr);
        }
        return *this;
    }

    HFONT get() const { return font_; }

private:
    void reset() {
        if (font_ != nullptr) {
            ::DeleteObject(font_);
            font_ = nullptr;
        }
    }

    HFONT font_ = nullptr;
};

// A top-level window whose procedure forwards to an object through GWLP_USERDATA. The link
// is cut before the window is destroyed, so the object, itself going away, hears nothing.
class UniqueWindow {
public:
    UniqueWindow() = default;
    ~UniqueWindow() { reset(); }
    UniqueWindow(const UniqueWindow&) = delete;
    UniqueWindow& operator=(const UniqueWindow&) = delete;

    HWND get() const { return window_; }
    void adopt(HWND window) {
        reset();
        window_ = window;
    }
    // The window was destroyed by other means (WM_NCDESTROY).
    void forget() { window_ = nullptr; }

private:
    void reset() {
        if (window_ != nullptr) {
            ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
            ::DestroyWindow(window_);
            window_ = nullptr;
        }
    }

    HWND window_ = nullptr;
};

}  // namespace xolrc::win32
