// The shared message table: buttons, pop-up items, folder alias and log-saving texts.
#pragma once

#include <cstdint>
#include <string>

namespace resAll {

// The text of a message id; the empty string for an id the table does not hold.
std::u16string ResText(std::int16_t id);

}  // namespace resAll
