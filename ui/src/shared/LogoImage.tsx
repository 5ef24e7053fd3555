// The logo as every header and tile shows it: drawn at the height it is shown (see
// logo-rendition.ts), with its alt text.
import { logoAlt } from './assets';
import { useLogoSource } from './logo-rendition';

export function LogoImage({ height }: { height: number }) {
  return <img src={useLogoSource(height)} alt={logoAlt} />;
}
