/*
 * Recognises byte-order marks by comparing the first bytes of a source with fixed prefixes.
 */
#include "conversion/wrapping/ByteOrderMark.h"

using namespace std::string_view_literals;

namespace foldwright {

namespace {

bool StartsWith(TextReader& source, std::string_view prefix) {
    // A source shorter than the prefix fails the first test, so the comparison stays within the
    // bytes available.
    return source.require(prefix.size()) >= prefix.size() &&
           std::string_view(source.begin(), prefix.size()) == prefix;
}

}  // namespace

WideText DetectWideText(TextReader& source) {
    // Without the sv suffix, the first literal would end at its leading zero byte.
    if (StartsWith(source, "\x00\x00\xFE\xFF"sv) || StartsWith(source, "\xFF\xFE\x00\x00"sv)) {
        return WideText::Utf32;
    }
    if (StartsWith(source, "\xFF\xFE"sv) || StartsWith(source, "\xFE\xFF"sv)) {
        return WideText::Utf16;
    }
    return WideText::None;
}

bool StartsWithUtf8ByteOrderMark(TextReader& source) {
    return StartsWith(source, Utf8ByteOrderMark);
}

}  // namespace foldwright
