#pragma once

namespace orvo::core {

// A reminder's priority.
enum class Priority { high, medium, low };

} // namespace orvo::core
