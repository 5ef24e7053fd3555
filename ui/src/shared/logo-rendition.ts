// The logo at the size it is shown. The bundled picture is far larger than any place that shows
// it, and the web view scales it down again each time a header is built (the HR console builds
// its header afresh after every load). So the picture is drawn once per run, for each height it
// is shown at and the screen's pixel ratio, into a small PNG that the headers show instead.
import { useEffect, useState } from 'react';
import { logoAsset } from './assets';

const made = new Map<string, string>();
const making = new Map<string, Promise<string>>();

function canvasOf(width: number, height: number) {
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext('2d');
  if (!context) throw new Error('no 2D canvas');
  context.imageSmoothingQuality = 'high';
  return { canvas, context };
}

async function draw(height: number, ratio: number): Promise<string> {
  const image = new Image();
  image.src = logoAsset;
  await image.decode();
  const targetHeight = Math.max(1, Math.round(height * ratio));
  const targetWidth = Math.max(1, Math.round((image.naturalWidth * targetHeight) / image.naturalHeight));
  // Halving steps first: one large step samples too few of the picture's pixels and loses the
  // thin strokes of the lettering.
  let source: CanvasImageSource = image;
  let width = image.naturalWidth;
  let sourceHeight = image.naturalHeight;
  while (width / 2 >= targetWidth * 1.5) {
    width = Math.round(width / 2);
    sourceHeight = Math.round(sourceHeight / 2);
    const step = canvasOf(width, sourceHeight);
    step.context.drawImage(source, 0, 0, width, sourceHeight);
    source = step.canvas;
  }
  const final = canvasOf(targetWidth, targetHeight);
  final.context.drawImage(source, 0, 0, targetWidth, targetHeight);
  const blob = await new Promise<Blob | null>((done) => final.canvas.toBlob(done, 'image/png'));
  if (!blob) throw new Error('the logo could not be encoded');
  return URL.createObjectURL(blob);
}

// The address of the logo drawn `height` CSS pixels high, made on first use; the bundled
// picture itself until then, and wherever it cannot be drawn.
function logoRendition(height: number, ratio: number): Promise<string> {
  const key = `${height}@${ratio}`;
  let pending = making.get(key);
  if (!pending) {
    pending = draw(height, ratio)
      .catch(() => logoAsset)
      .then((address) => {
        made.set(key, address);
        return address;
      });
    making.set(key, pending);
  }
  return pending;
}

export function useLogoSource(height: number): string {
  const ratio = typeof window === 'undefined' ? 1 : window.devicePixelRatio || 1;
  const key = `${height}@${ratio}`;
  const [shown, setShown] = useState(() => ({ key, address: made.get(key) ?? logoAsset }));
  useEffect(() => {
    let gone = false;
    logoRendition(height, ratio).then((address) => {
      if (!gone) setShown((current) => (current.key === key && current.address === address ? current : { key, address }));
    });
    return () => {
      gone = true;
    };
  }, [height, ratio, key]);
  return shown.key === key ? shown.address : (made.get(key) ?? logoAsset);
}
