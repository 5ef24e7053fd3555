// The page side of the bridge, injected into the app's own top frame before any page script runs.
// It alone holds the sender key (spliced in for kSenderKeyMark), kept in its closure and sent
// with every message; a message posted from anywhere else lacks it and is refused.
#pragma once

namespace vz::framework {

inline constexpr char kSenderKeyMark[] = "@VZ_SENDER_KEY@";

inline constexpr char kBridgeScript[] = R"js((() => {
  if (window.__VZ_HOST__) return;
  const channel = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.vz;
  if (!channel) return;
  const stringify = JSON.stringify;
  const toText = String;
  const senderText = stringify('@VZ_SENDER_KEY@');
  const listeners = new Map();
  const invoke = (name, args) => {
    let message;
    try {
      const argsText = stringify(args === undefined ? {} : args);
      message = '{"name":' + stringify(toText(name)) +
        (argsText === undefined ? '' : ',"args":' + argsText) + ',"sender":' + senderText + '}';
    } catch (error) {
      return Promise.reject(String(error));
    }
    return channel.postMessage(message).then((text) => {
      const reply = JSON.parse(text);
      if (reply.ok) return reply.value;
      throw reply.error;
    }, (error) => { throw String(error && error.message ? error.message : error); });
  };
  const listen = (event, handler) => {
    const name = String(event);
    if (!listeners.has(name)) listeners.set(name, new Set());
    const entry = { handler };
    listeners.get(name).add(entry);
    return () => { const set = listeners.get(name); if (set) set.delete(entry); };
  };
  const emit = (event, payloadText) => {
    const set = listeners.get(event);
    if (!set) return;
    const payload = JSON.parse(payloadText);
    for (const entry of Array.from(set)) {
      try { entry.handler({ event, payload }); } catch (error) { console.error(error); }
    }
  };
  Object.defineProperty(window, '__VZ_HOST__', {
    value: Object.freeze({ invoke, listen, __emit: emit }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();)js";

}  // namespace vz::framework
