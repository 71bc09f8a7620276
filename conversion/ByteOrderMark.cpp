/*
 * Compares a reader's first bytes with byte-order marks; a source shorter than the mark gives
 * false, because the length is checked before the bytes are viewed.
 */
#include "conversion/ByteOrderMark.h"

namespace foldwright {

namespace {

bool StartsWith(TextReader& source, std::string_view prefix) {
    return source.require(prefix.size()) >= prefix.size() &&
           std::string_view(source.begin(), prefix.size()) == prefix;
}

}  // namespace

bool StartsWithUtf16ByteOrderMark(TextReader& source) {
    return StartsWith(source, "\xFF\xFE") || StartsWith(source, "\xFE\xFF");
}

bool StartsWithUtf8ByteOrderMark(TextReader& source) {
    return StartsWith(source, Utf8ByteOrderMark);
}

}  // namespace foldwright
