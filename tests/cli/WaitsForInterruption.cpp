// A program that arms the converter's interruption handlers and then waits to be interrupted,
// with nothing else going on, so that a test can hold it inside the handler. With
// --second-thread it waits on two threads, as a conversion with its writing thread does: a
// signal sent to the program may then arrive on either.
#include <unistd.h>

#include <string>
#include <string_view>
#include <thread>

#include "cli/InterruptHandlers.h"

namespace {

[[noreturn]] void WaitForever() {
    for (;;) {
        ::pause();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "--second-thread") {
        std::thread(WaitForever).detach();
    }
    static const std::string notice = "Interrupted.\n";
    if (!foldwright::cli::ArmInterruptHandlers(notice)) {
        return 1;
    }
    WaitForever();
}
