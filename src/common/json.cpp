// The host's reading of JSON texts.
#include "common/json.h"

#include "common/json_reader.h"

namespace vz {

Json parse_json(std::string_view text, std::string* error) {
  return parse_json_as<Json>(text, error);
}

}  // namespace vz
