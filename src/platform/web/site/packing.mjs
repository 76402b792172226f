// A recording's bytes packed for a link (deflate-compressed and
// base64url-encoded) and unpacked again, never past the most a recording
// can be.
export const mostBytes = 16 << 20;
// The compressed bytes go into the stream this many at a time: each piece
// inflates to at most about a thousand times its size, so a hostile link
// is stopped soon after the limit, never after inflating all it holds.
const inflatePiece = 4096;

export function joined(parts) {
  const all = new Uint8Array(parts.reduce((total, part) => total + part.length, 0));
  let at = 0;
  for (const part of parts) {
    all.set(part, at);
    at += part.length;
  }
  return all;
}

// The bytes through a compression stream, fed a piece at a time and
// stopped as soon as the output passes the most a recording can be, so a
// hostile link cannot fill the memory.
async function through(transform, bytes) {
  const writer = transform.writable.getWriter();
  const reader = transform.readable.getReader();
  const parts = [];
  let total = 0;
  const reading = (async () => {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) return joined(parts);
      total += value.length;
      if (total > mostBytes) throw new Error("larger than a recording can be");
      parts.push(value);
    }
  })();
  const writing = (async () => {
    for (let at = 0; at < bytes.length; at += inflatePiece) {
      await writer.ready;
      await writer.write(bytes.subarray(at, at + inflatePiece));
    }
    await writer.close();
  })();
  try {
    const [unpacked] = await Promise.all([reading, writing]);
    return unpacked;
  } catch (error) {
    reader.cancel().catch(() => {});
    writer.abort().catch(() => {});
    writing.catch(() => {});
    reading.catch(() => {});
    throw error;
  }
}

function toBase64url(bytes) {
  let text = "";
  for (let at = 0; at < bytes.length; at += 0x8000) text += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
  return btoa(text).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
}

function fromBase64url(text) {
  const plain = atob(text.replace(/-/g, "+").replace(/_/g, "/"));
  return Uint8Array.from(plain, (character) => character.charCodeAt(0));
}

export async function packed(bytes) {
  return toBase64url(await through(new CompressionStream("deflate-raw"), bytes));
}

// Rejects text that is no packed recording, or one past the most bytes.
export function unpacked(text) {
  let bytes;
  try {
    bytes = fromBase64url(text);
  } catch (error) {
    return Promise.reject(error);
  }
  return through(new DecompressionStream("deflate-raw"), bytes);
}
