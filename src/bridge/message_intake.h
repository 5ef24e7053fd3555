// The page's messages decoded and handed on in the order they were sent. A small message is
// decoded where it arrives; a large one on the runtime's decode lane, so that no message holds the
// receiving thread (and with it every other call) for its parse. Nothing on that lane waits on a
// peer: the calls sent after a large message wait for its decode and for nothing else.
// The receiving thread only (the main thread); `post` brings a decode's end back to it.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "bridge/bridge_message.h"
#include "bridge/call_order.h"
#include "common/result.h"
#include "common/runtime.h"

namespace vz::bridge {

// Messages up to this size are decoded where they arrive.
inline constexpr std::size_t kDecodeInPlaceBytes = 256u * 1024;

// A message of this size or more leaves enough free memory behind to be worth a trim.
inline constexpr std::size_t kTrimAfterMessageBytes = 1u << 20;

template <class Call>
class MessageIntake : public std::enable_shared_from_this<MessageIntake<Call>> {
 public:
  // A message as it was decoded, with what travels beside it (its reply, its page).
  struct Arrived {
    Result<BridgeMessage> decoded;
    Call call;
  };
  using HandOn = std::function<void(Arrived)>;
  using Post = std::function<void(std::function<void()>)>;

  static std::shared_ptr<MessageIntake> create(Post post, HandOn hand_on) {
    return std::shared_ptr<MessageIntake>(new MessageIntake(std::move(post), std::move(hand_on)));
  }

  // The message of `length` bytes at `text`, sent by a holder of `key`. `text` is released once
  // the message is decoded. Every call is handed on, a refused one with its error, in the order
  // received.
  void receive(std::shared_ptr<char> text, std::size_t length, std::string key, Call call) {
    const std::string_view view(text == nullptr ? "" : text.get(), text == nullptr ? 0 : length);
    if (length <= kDecodeInPlaceBytes || length > kMaxMessageBytes) {
      auto decoded = decode_message(view, key);
      text.reset();
      ready(order_.arrive(), Arrived{std::move(decoded), std::move(call)});
      return;
    }
    // Its turn is given up whatever happens, or no later call would ever be handed on.
    auto arrived = std::make_shared<Arrived>(Arrived{fail("invalid IPC message"), std::move(call)});
    const auto turn = order_.arrive();
    try {
      runtime::spawn_decode_task([self = this->shared_from_this(), text = std::move(text), view,
                                  key = std::move(key), arrived, turn]() mutable {
        try {
          arrived->decoded = decode_message(view, key);
        } catch (...) {
          // Refused as invalid.
        }
        const bool large = view.size() >= kTrimAfterMessageBytes;
        text.reset();
        self->post_([self, arrived, turn] { self->ready(turn, std::move(*arrived)); });
        if (large) runtime::trim_memory_soon();
      });
    } catch (...) {
      ready(turn, std::move(*arrived));
    }
  }

  // Calls received and not yet handed on.
  std::size_t waiting() const { return order_.waiting(); }

 private:
  MessageIntake(Post post, HandOn hand_on) : post_(std::move(post)), hand_on_(std::move(hand_on)) {}

  void ready(typename CallOrder<Arrived>::Ticket turn, Arrived arrived) {
    order_.ready(turn, std::move(arrived), [this](Arrived due) { hand_on_(std::move(due)); });
  }

  const Post post_;
  const HandOn hand_on_;
  CallOrder<Arrived> order_;
};

}  // namespace vz::bridge
