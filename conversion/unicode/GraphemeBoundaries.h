#pragma once

#include "conversion/unicode/CharacterProperties.h"

namespace foldwright::unicode {

// Where extended grapheme clusters begin (UAX #29 of Unicode 15.0, rules GB3 to GB13), found one
// code point at a time, so that a text of any length streams through with a few bytes of state.
// Feed it every code point of a text in order; it says of each whether a cluster begins there.
class GraphemeBoundaries {
public:
    // A new text: the next code point begins a cluster (GB1).
    void reset() { *this = GraphemeBoundaries{}; }

    // Whether a cluster begins at the next code point, whose properties are `next`.
    bool breakBefore(CharacterProperties next) {
        const GraphemeBreak current = next.graphemeBreak();
        const bool boundary = started_ ? breaksBetween(current, next.extendedPictographic()) : true;
        advance(current, next.extendedPictographic());
        return boundary;
    }

    // Whether a cluster begins at the next code point if it is one that no rule joins to what
    // comes before (GB999), as printable ASCII is: unless after a Prepend (GB9b).
    bool breaksBeforeOther() const { return previous_ != GraphemeBreak::Prepend; }
    // Takes such code points, each a cluster, without looking them up.
    void passOther() { advance(GraphemeBreak::Other, false); }

private:
    bool breaksBetween(GraphemeBreak next, bool nextPictographic) const;
    void advance(GraphemeBreak next, bool nextPictographic) {
        zwjAfterPictographic_ = next == GraphemeBreak::ZWJ && inPictographic_;
        inPictographic_ = nextPictographic || (inPictographic_ && next == GraphemeBreak::Extend);
        oddRegionalIndicators_ =
            next == GraphemeBreak::RegionalIndicator && !oddRegionalIndicators_;
        previous_ = next;
        started_ = true;
    }

    GraphemeBreak previous_ = GraphemeBreak::Other;
    bool started_ = false;
    // The code points so far end in Extended_Pictographic Extend*, which a ZWJ may join (GB11).
    bool inPictographic_ = false;
    // They end in Extended_Pictographic Extend* ZWJ, which joins a pictograph after it.
    bool zwjAfterPictographic_ = false;
    // They end in an odd number of regional indicators, whose last one pairs with the next.
    bool oddRegionalIndicators_ = false;
};

namespace detail {

inline bool IsLineEndOrControl(GraphemeBreak b) {
    return b == GraphemeBreak::CR || b == GraphemeBreak::LF || b == GraphemeBreak::Control;
}

// The Hangul syllable sequences that stay together (GB6, GB7, GB8).
inline bool JoinsHangul(GraphemeBreak previous, GraphemeBreak next) {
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

}  // namespace detail

inline bool GraphemeBoundaries::breaksBetween(GraphemeBreak next, bool nextPictographic) const {
    using enum GraphemeBreak;
    if (previous_ == CR && next == LF) {
        return false;  // GB3
    }
    if (detail::IsLineEndOrControl(previous_) || detail::IsLineEndOrControl(next)) {
        return true;  // GB4, GB5
    }
    if (detail::JoinsHangul(previous_, next)) {
        return false;
    }
    if (next == Extend || next == ZWJ || next == SpacingMark || previous_ == Prepend) {
        return false;  // GB9, GB9a, GB9b
    }
    if (zwjAfterPictographic_ && nextPictographic) {
        return false;  // GB11
    }
    if (oddRegionalIndicators_ && next == RegionalIndicator) {
        return false;  // GB12, GB13
    }
    return true;  // GB999
}

}  // namespace foldwright::unicode
