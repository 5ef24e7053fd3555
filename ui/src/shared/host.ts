// The one way out of the page to the host: commands, events and the HTTP plugin's requests.
// The host injects `window.__VZ_HOST__` before any page script runs; tests put a stand-in there.

export interface HostEvent<T> {
  event: string;
  payload: T;
}

export interface HostBridge {
  invoke(name: string, args?: Record<string, unknown>): Promise<unknown>;
  listen(event: string, handler: (event: HostEvent<unknown>) => void): () => void;
}

declare global {
  interface Window {
    __VZ_HOST__?: HostBridge;
  }
  // ES2024, in every engine the page runs in.
  interface String {
    isWellFormed(): boolean;
    toWellFormed(): string;
  }
}

function bridge(): HostBridge {
  const host = window.__VZ_HOST__;
  if (!host) throw 'The desktop host is not available';
  return host;
}

const isPlainObject = (value: object): value is Record<string, unknown> => {
  const prototype: unknown = Object.getPrototypeOf(value);
  return prototype === Object.prototype || prototype === null;
};

// `value` with every text in it, keys included, made well formed: a lone surrogate (a name cut
// in the middle of an emoji, as a backend may send it) becomes U+FFFD, which the host's reader
// takes where it refuses the whole message otherwise. What holds none is given back as it is,
// uncopied; values other than texts, arrays and plain objects go as they are.
export function wellFormed(value: unknown): unknown {
  if (typeof value === 'string') return value.isWellFormed() ? value : value.toWellFormed();
  if (typeof value !== 'object' || value === null) return value;
  // Plain loops, and a copy only from the first change on: a report's thousands of rows go
  // through here on every save.
  if (Array.isArray(value)) {
    let out: unknown[] | null = null;
    for (let i = 0; i < value.length; i += 1) {
      const item: unknown = value[i];
      const made = wellFormed(item);
      if (made !== item) (out ??= value.slice())[i] = made;
    }
    return out ?? value;
  }
  if (!isPlainObject(value)) return value;
  const keys = Object.keys(value);
  let entries: [string, unknown][] | null = null;
  for (let i = 0; i < keys.length; i += 1) {
    const key = keys[i];
    const item = value[key];
    const made = wellFormed(item);
    if (entries === null && made === item && key.isWellFormed()) continue;
    entries ??= keys.slice(0, i).map((kept): [string, unknown] => [kept, value[kept]]);
    entries.push([key.toWellFormed(), made]);
  }
  // fromEntries makes each key an own property, "__proto__" included.
  return entries === null ? value : Object.fromEntries(entries);
}

// Calls a host command. Resolves with its JSON value; rejects with the host's error text.
export function invoke<T>(name: string, args: Record<string, unknown> = {}): Promise<T> {
  try {
    return bridge().invoke(name, wellFormed(args) as Record<string, unknown>) as Promise<T>;
  } catch (error) {
    return Promise.reject(typeof error === 'string' ? error : String(error));
  }
}

// Listens to a host event; returns the function that stops listening.
export function listen<T>(event: string, handler: (payload: T) => void): () => void {
  return bridge().listen(event, (e) => handler(e.payload as T));
}

interface PluginResponse {
  status: number;
  statusText: string;
  headers: [string, string][];
  // A small body comes inside the answer, as base64; a large one is held by the host at
  // `bodyPath` under the app's own origin, to be read once as a stream.
  body?: string;
  bodyPath?: string;
}

function toBase64(bytes: Uint8Array): string {
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000) {
    text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  }
  return btoa(text);
}

function fromBase64(text: string): Uint8Array {
  const raw = atob(text);
  const bytes = new Uint8Array(raw.length);
  for (let i = 0; i < raw.length; i += 1) bytes[i] = raw.charCodeAt(i);
  return bytes;
}

async function bodyBytes(body: BodyInit | null | undefined): Promise<Uint8Array | null> {
  if (body === null || body === undefined) return null;
  if (typeof body === 'string') return new TextEncoder().encode(body);
  return new Uint8Array(await new Response(body).arrayBuffer());
}

export interface HostFetchInit extends RequestInit {
  // Bounds only the making of the connection, not the wait for the reply.
  connectTimeoutMs?: number;
  // The host fails the request once the reply body passes this many bytes.
  maxBodyBytes?: number;
  // "terminal": a request for the attendance-terminal server, which the host holds to that
  // server's own addresses.
  scope?: 'terminal';
}

function abortError(): DOMException {
  return new DOMException('The request was aborted', 'AbortError');
}

// Ends the host's transfer of a request the page no longer waits for.
function cancelTransfer(requestId: string): void {
  invoke('plugin:http|cancel', { requestId }).catch(() => {});
}

// Drops a reply body the host holds for a request the page no longer waits for.
function dropHeldBody(reply: PluginResponse): void {
  if (reply.bodyPath === undefined) return;
  invoke('plugin:http|cancel_body', { bodyPath: reply.bodyPath }).catch(() => {});
}

// Settles with the plugin's answer, or rejects with an AbortError as soon as `signal` aborts:
// the host's transfer is then ended, and an answer that comes all the same has its held body
// dropped.
function untilAborted(
  call: Promise<PluginResponse>,
  signal: AbortSignal | null | undefined,
  requestId: string,
): Promise<PluginResponse> {
  if (!signal) return call;
  return new Promise<PluginResponse>((resolve, reject) => {
    let aborted = false;
    const onAbort = () => {
      aborted = true;
      cancelTransfer(requestId);
      reject(abortError());
    };
    signal.addEventListener('abort', onAbort, { once: true });
    call.then(
      (value) => {
        signal.removeEventListener('abort', onAbort);
        if (aborted) dropHeldBody(value);
        else resolve(value);
      },
      (error) => {
        signal.removeEventListener('abort', onAbort);
        reject(error);
      },
    );
  });
}

const isRedirect = (status: number) => [301, 302, 303, 307, 308].includes(status);

// fetch() through the host's HTTP plugin, held to the configured allow list. A refused or
// failed request rejects with a TypeError, as the web view's own fetch does; an aborted one with
// an AbortError. With `redirect` "error" or "manual" the host does not follow redirects, and
// "error" turns a redirect reply into a failed request.
export async function hostFetch(input: string | URL, init: HostFetchInit = {}): Promise<Response> {
  const headers: [string, string][] = [];
  new Headers(init.headers).forEach((value, name) => headers.push([name, value]));
  const bytes = await bodyBytes(init.body);
  const followRedirects = init.redirect !== 'error' && init.redirect !== 'manual';
  if (init.signal?.aborted) throw abortError();
  // The name the host knows the request by, to end it on an abort.
  const requestId = crypto.randomUUID();
  let reply: PluginResponse;
  try {
    reply = await untilAborted(
      invoke<PluginResponse>('plugin:http|fetch', {
        requestId,
        method: (init.method ?? 'GET').toUpperCase(),
        url: String(input),
        headers,
        body: bytes ? toBase64(bytes) : null,
        ...(init.connectTimeoutMs !== undefined ? { connectTimeout: init.connectTimeoutMs } : {}),
        ...(init.maxBodyBytes !== undefined ? { maxBody: init.maxBodyBytes } : {}),
        ...(init.scope !== undefined ? { scope: init.scope } : {}),
        ...(followRedirects ? {} : { followRedirects: false }),
      }),
      init.signal,
      requestId,
    );
  } catch (error) {
    if (error instanceof DOMException && error.name === 'AbortError') throw error;
    throw new TypeError(typeof error === 'string' ? error : 'Network request failed');
  }
  if (init.redirect === 'error' && isRedirect(reply.status)) throw new TypeError('Redirect refused');
  const noBody = reply.status === 204 || reply.status === 205 || reply.status === 304;
  return new Response(noBody ? null : await replyBody(reply, init.signal), {
    status: reply.status,
    statusText: reply.statusText,
    headers: reply.headers,
  });
}

// The header that marks a read of a held body as the page's own; the host gives the body to no
// request without it (an image or a frame's address cannot carry one).
const heldBodyMark = { 'X-VZ-Held-Body': 'read' };

// The reply's body as the Response takes it. A held body is handed on as the stream it is read
// from, so the page holds no copy of it until whoever reads the Response does. An abort before
// the host has handed the body over drops it there.
async function replyBody(reply: PluginResponse, signal: AbortSignal | null | undefined): Promise<BodyInit> {
  if (reply.bodyPath === undefined) return fromBase64(reply.body ?? '') as BlobPart as BodyInit;
  if (signal?.aborted) {
    dropHeldBody(reply);
    throw abortError();
  }
  const onAbort = () => dropHeldBody(reply);
  signal?.addEventListener('abort', onAbort, { once: true });
  let held: Response;
  try {
    held = await fetch(reply.bodyPath, { cache: 'no-store', headers: heldBodyMark, ...(signal ? { signal } : {}) });
  } catch (error) {
    if (error instanceof DOMException && error.name === 'AbortError') throw error;
    throw new TypeError('The reply body could not be read');
  } finally {
    signal?.removeEventListener('abort', onAbort);
  }
  if (!held.ok || held.body === null) throw new TypeError('The reply body could not be read');
  return held.body;
}
