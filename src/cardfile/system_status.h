#pragma once
// System error numbers in the DOS numbering the status codes use.

#include <cstdint>

namespace cardfile {

enum class FileStep { Open, Read, Write, Close };

std::int16_t StatusFromErrno(int error, FileStep step);

}  // namespace cardfile
