/*
 * Turns the result of CheckFormat into a phrase with static lifetime, so callers never free it.
 */
#include "engine/format_string.h"

namespace ordax {

const char* FormatFaultText(FormatFault fault) {
  switch (fault) {
    case FormatFault::None:
      return "fits its arguments";
    case FormatFault::MissingArgument:
      return "has more conversions than arguments";
    case FormatFault::ExtraArgument:
      return "has fewer conversions than arguments";
    case FormatFault::WrongArgumentKind:
      return "has an argument of the wrong kind for its conversion";
    case FormatFault::UnknownConversion:
      return "has a conversion other than %d, %f, %s and %%";
    case FormatFault::IncompleteConversion:
      return "ends inside a conversion";
  }
  // Reached only by a value outside the enumerators; without a default label, compilers can warn
  // of an unhandled new fault.
  return "is not understood";
}

}  // namespace ordax
