/*
 * Decides whether a cluster begins between the last code point taken and the next, the first
 * matching rule settling it; breakBefore asks before advance overwrites the state read here.
 */
#include "conversion/unicode/GraphemeBoundaries.h"

namespace foldwright::unicode {

namespace {

bool IsLineEndOrControl(GraphemeBreak b) {
    return b == GraphemeBreak::CR || b == GraphemeBreak::LF || b == GraphemeBreak::Control;
}

// The Hangul syllable sequences that stay together (GB6, GB7, GB8).
bool JoinsHangul(GraphemeBreak previous, GraphemeBreak next) {
    using enum GraphemeBreak;
    switch (previous) {
        case L:
            return next == L || next == V || next == LV || next == LVT;
        case LV:
        case V:
            return next == V || next == T;
        case LVT:
        case T:
            return next == T;
        default:
            return false;
    }
}

}  // namespace

bool GraphemeBoundaries::breaksBetween(GraphemeBreak next, bool nextPictographic) const {
    using enum GraphemeBreak;
    // Must stand before the next test, which would split the pair.
    if (previous_ == CR && next == LF) {
        return false;  // GB3
    }
    // Stands before the joining rules, so an Extend after LF still begins a cluster.
    if (IsLineEndOrControl(previous_) || IsLineEndOrControl(next)) {
        return true;  // GB4, GB5
    }
    if (JoinsHangul(previous_, next)) {
        return false;
    }
    if (next == Extend || next == ZWJ || next == SpacingMark || previous_ == Prepend) {
        return false;  // GB9, GB9a, GB9b
    }
    if (zwjAfterPictographic_ && nextPictographic) {
        return false;  // GB11
    }
    // Of three indicators in a row, the second joins the first and clears the flag, so the third
    // begins a cluster.
    if (oddRegionalIndicators_ && next == RegionalIndicator) {
        return false;  // GB12, GB13
    }
    return true;  // GB999
}

}  // namespace foldwright::unicode
