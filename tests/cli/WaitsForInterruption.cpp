// A program that arms the converter's interruption handlers and then waits to be interrupted,
// with nothing else going on, so that a test can hold it inside the handler. With
// --second-thread it waits on two threads, as a conversion with its writing thread does: a
// signal sent to the program may then arrive on either. With --remove PATH the handlers remove
// PATH, as they remove a new copy. With --hold it holds the interruptions, as while a new copy
// takes the save file's place, until its standard input ends, then disarms, releases them and
// exits.
#include <unistd.h>

#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "cli/InterruptHandlers.h"

namespace {

[[noreturn]] void WaitForever() {
    for (;;) {
        ::pause();
    }
}

void ReadToTheEnd() {
    char byte = 0;
    while (::read(STDIN_FILENO, &byte, 1) > 0) {
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    static std::string removal;
    bool hold = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--second-thread") {
            std::thread(WaitForever).detach();
        } else if (arguments[i] == "--remove" && i + 1 < arguments.size()) {
            removal = arguments[++i];
        } else if (arguments[i] == "--hold") {
            hold = true;
        }
    }
    static const std::string notice = "Interrupted.\n";
    if (!foldwright::cli::ArmInterruptHandlers(notice)) {
        return 1;
    }
    foldwright::cli::RemoveAtInterruption(removal);
    if (hold) {
        foldwright::cli::HoldInterruptions();
        ReadToTheEnd();
        foldwright::cli::DisarmInterruptHandlers();
        foldwright::cli::ReleaseInterruptions();
        return 0;
    }
    WaitForever();
}
