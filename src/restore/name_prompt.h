#pragma once
// The one line Vardun reads: the name of the damaged data file. Ctrl-C (Ctrl-Break on the
// PC) ends the program here, and only here.

#include <functional>
#include <optional>
#include <string>

namespace restore {

inline constexpr std::size_t MaxNameLength = 255;

// Reads one line from the descriptor, as UTF-8, and returns it in CP437 without its line
// end, cut to 255 characters. End of input ends the line. Returns nothing when SIGINT
// arrived while waiting. `ready` runs once Ctrl-C is caught (it shows the prompt), `idle`
// while waiting (the keyboard lock's notices).
std::optional<std::string> ReadNameLine(int fd, const std::function<void()>& ready,
                                        const std::function<void()>& idle);

}  // namespace restore
