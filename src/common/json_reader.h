// JSON text read in time proportional to its length, whatever its shape. nlohmann's own reader
// inserts each member of an object with a search through the members before it, so an object of
// n keys costs n²/2 key comparisons; this one appends the members in the order written and sorts
// out repeated keys once per object, as the library would have kept them (the first one's place,
// the last one's value). Every text comes from outside, so the reader bounds what it may cost:
// nesting, the length of its fault texts, and nothing at all after the value.
#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <numeric>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/json.h"

namespace vz {

// Objects and arrays nested deeper than this are refused. Each open level holds a frame of the
// reader and one of the library's; no text the program reads nests more than a few levels.
inline constexpr std::size_t kMaxJsonDepth = 64;
// The library's fault text quotes the token it stopped at, which may be as long as the text: it
// is cut to this many bytes (at a character's boundary).
inline constexpr std::size_t kMaxJsonErrorBytes = 240;

struct JsonReadOptions {
  // Refuse an object at the top whose keys are not all different, rather than keep the last
  // value of a repeated one.
  bool unique_top_level_keys = false;
};

namespace json_detail {

inline std::string cut_error(std::string text) {
  if (text.size() <= kMaxJsonErrorBytes) return text;
  std::size_t end = kMaxJsonErrorBytes;
  // Back to the lead byte of the character that would be split.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  text += "...";
  return text;
}

// A SAX handler for nlohmann's reader that builds a value whose objects keep their key order
// (an nlohmann::ordered_map underneath). No recursion: the open containers sit on a stack.
template <class BasicJson>
class LinearBuilder {
 public:
  explicit LinearBuilder(JsonReadOptions options) : options_(options) {}

  using number_integer_t = typename BasicJson::number_integer_t;
  using number_unsigned_t = typename BasicJson::number_unsigned_t;
  using number_float_t = typename BasicJson::number_float_t;
  using string_t = typename BasicJson::string_t;
  using binary_t = typename BasicJson::binary_t;

  bool null() { return add(BasicJson(nullptr)); }
  bool boolean(bool value) { return add(BasicJson(value)); }
  bool number_integer(number_integer_t value) { return add(BasicJson(value)); }
  bool number_unsigned(number_unsigned_t value) { return add(BasicJson(value)); }
  template <class Text>
  bool number_float(number_float_t value, const Text&) {
    return add(BasicJson(value));
  }
  bool string(string_t& value) { return add(BasicJson(std::move(value))); }
  bool binary(binary_t& value) { return add(BasicJson::binary(std::move(value))); }

  bool start_object(std::size_t) {
    if (!open_level()) return false;
    frames_.emplace_back();
    frames_.back().is_object = true;
    return true;
  }
  bool key(string_t& name) {
    frames_.back().key = std::move(name);
    return true;
  }
  bool end_object() {
    Frame frame = std::move(frames_.back());
    frames_.pop_back();
    bool repeated = false;
    BasicJson object = make_object(frame.members, repeated);
    if (repeated && frames_.empty() && options_.unique_top_level_keys) {
      error_ = "a key of the top-level object is repeated";
      return false;
    }
    return add(std::move(object));
  }
  bool start_array(std::size_t) {
    if (!open_level()) return false;
    frames_.emplace_back();
    frames_.back().array = BasicJson::array();
    return true;
  }
  bool end_array() {
    BasicJson array = std::move(frames_.back().array);
    frames_.pop_back();
    return add(std::move(array));
  }
  template <class Token, class Exception>
  bool parse_error(std::size_t, const Token&, const Exception& error) {
    error_ = cut_error(error.what());
    return false;
  }

  const std::string& error() const { return error_; }

  BasicJson take() { return std::move(root_); }

 private:
  struct Frame {
    bool is_object = false;
    string_t key;
    std::vector<std::pair<string_t, BasicJson>> members;  // an object's, in the order written
    BasicJson array;
  };

  bool open_level() {
    if (frames_.size() < kMaxJsonDepth) return true;
    error_ = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return false;
  }

  bool add(BasicJson value) {
    if (frames_.empty()) {
      root_ = std::move(value);
    } else if (frames_.back().is_object) {
      frames_.back().members.emplace_back(std::move(frames_.back().key), std::move(value));
    } else {
      frames_.back().array.push_back(std::move(value));
    }
    return true;
  }

  // Sorting the members' places by key (stably, so the first of equal keys comes first) finds
  // every repeated key in O(n log n) key comparisons.
  static BasicJson make_object(std::vector<std::pair<string_t, BasicJson>>& members,
                               bool& repeated) {
    std::vector<bool> dropped(members.size(), false);
    if (members.size() > 1) {
      std::vector<std::size_t> order(members.size());
      std::iota(order.begin(), order.end(), std::size_t{0});
      std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return members[a].first < members[b].first;
      });
      for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i + 1;
        while (j < order.size() && members[order[j]].first == members[order[i]].first) ++j;
        if (j - i > 1) {
          repeated = true;
          members[order[i]].second = std::move(members[order[j - 1]].second);
          for (std::size_t k = i + 1; k < j; ++k) dropped[order[k]] = true;
        }
        i = j;
      }
    }
    BasicJson out(BasicJson::value_t::object);
    auto& object = *out.template get_ptr<typename BasicJson::object_t*>();
    object.reserve(members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
      // The ordered map's vector underneath: appending searches nothing.
      if (!dropped[i])
        object.emplace_back(std::move(members[i].first), std::move(members[i].second));
    }
    return out;
  }

  const JsonReadOptions options_;
  std::vector<Frame> frames_;
  BasicJson root_;
  std::string error_;
};

}  // namespace json_detail

// Reads `text` as one JSON value; a discarded value when it is not valid JSON, nests deeper than
// kMaxJsonDepth, is followed by anything but blanks, or memory runs out; the reader's text of the
// fault, a few hundred bytes at most, in `error` when given. Objects keep their keys in the order
// written.
template <class BasicJson>
BasicJson parse_json_as(std::string_view text, std::string* error = nullptr,
                        JsonReadOptions options = {}) {
  try {
    // The library takes a NUL byte for the end of the text, so that whatever follows one would
    // go unread; no JSON text holds one, not even inside a string.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
      if (error != nullptr) *error = "a NUL byte at offset " + std::to_string(nul);
      return BasicJson(BasicJson::value_t::discarded);
    }
    json_detail::LinearBuilder<BasicJson> builder(options);
    if (!BasicJson::sax_parse(text, &builder, BasicJson::input_format_t::json, true)) {
      if (error != nullptr) *error = builder.error();
      return BasicJson(BasicJson::value_t::discarded);
    }
    return builder.take();
  } catch (const std::exception& e) {
    if (error != nullptr) *error = json_detail::cut_error(e.what());
  } catch (...) {
    if (error != nullptr) *error = "unreadable JSON";
  }
  return BasicJson(BasicJson::value_t::discarded);
}

}  // namespace vz
