#pragma once

#include <chrono>
#include <optional>

namespace foldwright {

// Tells, from how long a thread has waited for a processor, whether the machine is crowded:
// every processor so busy that work handed to a second thread waits for one, and two threads
// that hand work to each other are slower than one. It judges stretches of the thread's work,
// from one call to the next; a stretch counts as crowded when the thread waited for more than
// one CrowdedShare of it, or when the two threads each had to sleep for the other in it: in a
// virtual machine whose host has fewer processors to give than its guest runs, a processor taken
// away by the host is no wait that the guest counts, but the thread that hands work over waits,
// and each side's watching takes time from the other. Where the system keeps no count of the
// wait (Windows), the turns decide alone. The first call only starts the first stretch: whatever
// came before it (starting a thread, say) is not judged.
//
// Two crowded stretches in a row make the machine crowded. It counts as calm again after as many
// calm stretches in a row as it takes, which start at two and double, up to MostToCalm, each
// time the machine is crowded again within CalmSpell stretches of being found calm: a machine
// that is calm only while one thread runs is not asked again and again.
class CrowdingJudge {
public:
    static constexpr int CrowdedShare = 8;  // one eighth
    static constexpr int CalmSpell = 16;
    static constexpr int MostToCalm = 256;

    using Clock = std::chrono::steady_clock;

    // Ends a stretch at `now`, when the thread had waited `waited` in all (nothing where the
    // system does not say, which counts as no wait) and, in the stretch, the two threads each
    // slept for the other or not (`tookTurnsToSleep`), and returns the verdict.
    bool judge(Clock::time_point now, std::optional<std::chrono::nanoseconds> waited,
               bool tookTurnsToSleep = false);

private:
    void take(bool stretchCrowded);

    bool crowded_ = false;
    int inARow_ = 0;           // stretches in a row that disagreed with the verdict
    int calmFor_ = CalmSpell;  // stretches since the machine was found calm, up to CalmSpell
    int toCalm_ = 2;           // calm stretches in a row that make a crowded machine calm
    std::optional<Clock::time_point> stretchStart_;
    std::optional<std::chrono::nanoseconds> waitedAtStart_;
};

}  // namespace foldwright
