/*
 * Cuts the thread's work into stretches, one per call, and flips the verdict only after at least
 * two in a row contradict it.
 */
#include "conversion/output/CrowdingJudge.h"

#include <algorithm>

namespace foldwright {

bool CrowdingJudge::judge(Clock::time_point now, std::optional<std::chrono::nanoseconds> waited,
                          bool tookTurnsToSleep) {
    if (stretchStart_) {
        // Where the wait is not known at both ends of the stretch, the turns decide alone.
        const bool waitedLong = waited && waitedAtStart_ &&
                                (*waited - *waitedAtStart_) * CrowdedShare > now - *stretchStart_;
        take(tookTurnsToSleep || waitedLong);
    }
    stretchStart_ = now;
    waitedAtStart_ = waited;
    return crowded_;
}

void CrowdingJudge::take(bool stretchCrowded) {
    // The count stops at CalmSpell, so a long calm resets `toCalm_` once.
    if (!crowded_ && calmFor_ < CalmSpell && ++calmFor_ == CalmSpell) {
        toCalm_ = 2;
    }
    inARow_ = stretchCrowded == crowded_ ? 0 : inARow_ + 1;
    if (inARow_ < (crowded_ ? toCalm_ : 2)) {
        return;
    }
    crowded_ = stretchCrowded;
    inARow_ = 0;
    // Crowded again 5 stretches after turning calm, a `toCalm_` of 2 becomes 4, then 8 the next
    // time.
    if (crowded_ && calmFor_ < CalmSpell) {
        toCalm_ = std::min(2 * toCalm_, MostToCalm);
    }
    calmFor_ = 0;
}

}  // namespace foldwright
