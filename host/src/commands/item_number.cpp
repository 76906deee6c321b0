/*
 * Converts a macro's number in checked steps, writing `index` only on success and `wrong` only on
 * refusal.
 */
#include "commands/item_number.hpp"

#include <cmath>

#include "text/number_format.hpp"

namespace host::commands {

bool ItemIndex(double n, std::size_t count, const char* item, const char* none, std::size_t& index,
               std::string& wrong) {
  // A NaN is refused here, as it never equals its floor.
  if (n != std::floor(n)) {
    wrong = "expected a whole number, found " + FormatNumber(n);
  } else if (count == 0) {
    wrong = "there is no " + std::string(item) + " " + FormatNumber(n) + ": " + none;
  } else if (n < 1 || n > static_cast<double>(count)) {
    wrong = std::string(item) + " " + FormatNumber(n) + " is outside 1 to " + std::to_string(count);
  } else {
    // The cast is reached only for whole numbers within the count: 8 of 8 gives 7.
    index = static_cast<std::size_t>(n) - 1;
    return true;
  }
  return false;
}

}  // namespace host::commands
