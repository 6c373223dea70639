// The call each stream has in flight, for the failures that give no status:
// a crash or a sanitizer report ends the process, a hang never returns.  Each
// stream notes its call lines here before it makes the call; a fatal signal,
// a sanitizer's death or a call that runs past the watchdog's limit prints
// the calls of the descriptor concerned.
#ifndef ZEB_TESTS_FUZZ_FLIGHT_H
#define ZEB_TESTS_FUZZ_FLIGHT_H

#include <string>
#include <vector>

namespace zeb_fuzz {

// Appends a call line to a trace and makes that trace the one in flight on
// this thread (printed if the process dies before the call returns).
void note(std::vector<std::string>& trace, const std::string& line);
// Marks this thread idle: between calls nothing is printed for it.
void landed();
// Names this thread's stream in the reports (seed and how to run it again).
void name_stream(const std::string& where);

// Installs the fatal-signal and sanitizer hooks and a watchdog that reports
// and aborts when one call takes longer than `limit_seconds`.
void install_crash_report(double limit_seconds);

}  // namespace zeb_fuzz

#endif
