#include "ui/WidthText.h"

#include <charconv>
#include <cmath>

namespace foldwright::ui {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Digits with at most one point and at least one digit.
bool IsUnsignedDecimal(std::string_view text) {
    bool point = false;
    bool digit = false;
    for (const char c : text) {
        if (IsDigit(c)) {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

// The integer part is large whenever it has a non-zero digit; only then can the text overflow.
bool HasNonZeroIntegerPart(std::string_view digits) {
    const auto integer = digits.substr(0, digits.find('.'));
    return integer.find_first_not_of('0') != std::string_view::npos;
}

}  // namespace

std::variant<Width, WidthTextError> ParseWidthText(std::string_view text) {
    std::string_view number = TrimBlanks(text);
    const bool negative = !number.empty() && number.front() == '-';
    if (!number.empty() && (number.front() == '-' || number.front() == '+')) {
        number.remove_prefix(1);
    }
    if (!IsUnsignedDecimal(number)) {
        return WidthTextError::NotANumber;
    }
    double magnitude = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(),
                                              magnitude, std::chars_format::fixed);
    if (error == std::errc::result_out_of_range) {
        if (HasNonZeroIntegerPart(number)) {
            return WidthTextError::OutOfRange;
        }
        magnitude = 0.0;  // so many zeros after the point that it is zero as a double
    } else if (error != std::errc{} || end != number.data() + number.size()) {
        return WidthTextError::NotANumber;
    }
    const double value = negative ? -magnitude : magnitude;
    // nearbyint rounds half to even in the default rounding mode, which nothing here changes.
    const double rounded = std::nearbyint(value);
    if (!(rounded >= -32768.0 && rounded <= 32767.0)) {
        return WidthTextError::OutOfRange;
    }
    return Width{value, static_cast<LineWidth>(rounded)};
}

}  // namespace foldwright::ui
