#pragma once
#include "platform/short_string.h"

namespace cardfile {
using platform::ShortString;
}  // namespace cardfile
