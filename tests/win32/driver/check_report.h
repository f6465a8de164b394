// The driver's verdict: each check is printed as it is made, and the failures are counted.
#pragma once

#include <string>

namespace xolrc::driver {

class CheckReport {
public:
    // Prints "ok" or "FAIL" with the check's name (and why, when it failed).
    bool check(bool passed, const std::string& name, const std::string& detail = {});
    // A check of two values, shown both when they differ.
    template <typename Actual, typename Expected>
    bool equal(const Actual& actual, const Expected& expected, const std::string& name) {
        const bool same = actual == expected;
        return check(same, name,
                     same ? std::string() : "got " + shown(actual) + ", want " + shown(expected));
    }
    void note(const std::string& text);

    int failures() const { return failures_; }
    int checks() const { return checks_; }

private:
    static std::string shown(const std::string& text) { return '"' + text + '"'; }
    static std::string shown(const std::wstring& text);
    static std::string shown(const char* text) { return shown(std::string(text)); }
    static std::string shown(const wchar_t* text) { return shown(std::wstring(text)); }
    template <typename Number>
    static std::string shown(Number number) {
        return std::to_string(number);
    }

    int failures_ = 0;
    int checks_ = 0;
};

// UTF-16 as UTF-8 for the report.
std::string utf8(const std::wstring& text);

}  // namespace xolrc::driver
