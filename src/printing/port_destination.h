#pragma once
// Where the bytes of a printer port go on this system. Each port has an environment
// variable (TAVRIN_LST1, TAVRIN_LST2, TAVRIN_COM1, TAVRIN_COM2) naming a device or plain
// file, or, after a leading "|", a command that receives the bytes on its standard input
// (for example "|lp -d Drucker -o raw"). Writes never block: a destination that takes no
// byte within the time-out answers "time-out", as a printer port did.

#include <cstddef>
#include <cstdint>
#include <string>

namespace printing {

enum class PortKind { Parallel1, Parallel2, Serial1, Serial2 };

// The environment variable and its default for a port.
const char* PortVariable(PortKind port);
const char* PortDefault(PortKind port);
// The destination configured for a port (the variable, or the default when unset or empty).
std::string PortDestinationText(PortKind port);

class PortDestination {
 public:
  PortDestination() = default;
  PortDestination(const PortDestination&) = delete;
  PortDestination& operator=(const PortDestination&) = delete;
  ~PortDestination();

  // Opens the destination of `port` when it is not open yet; false when it cannot be opened.
  bool EnsureOpen(PortKind port);
  bool IsOpen() const { return fd_ >= 0; }
  // Writes as many bytes as the destination takes; gives up after `timeoutMs` without
  // progress. Returns the number of bytes taken (0 when the destination cannot be opened).
  std::size_t Write(PortKind port, const std::uint8_t* data, std::size_t count, int timeoutMs);
  // The parallel status byte with the BIOS bit meanings, read from a printer device that
  // has the status ioctl; 144 (selected, not busy) for anything else.
  std::uint8_t ParallelStatus(PortKind port);
  // Ends the job: closes the device or file; a command gets end of input and is waited for
  // a moment. Returns the exit code of a command that failed, 0 otherwise.
  int Close();

 private:
  int fd_ = -1;
  int pid_ = -1;  // the command's process, -1 for a device or file
  bool isCommand_ = false;
  PortKind port_ = PortKind::Parallel1;
  double lastSpawn_ = -1e9;    // when the last command was started (seconds, monotonic)
  bool commandBroke_ = false;  // the last command stopped taking bytes
};

}  // namespace printing
