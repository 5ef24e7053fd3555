// The images the UI shows from its own bundle.
import logoUrl from '../assets/veraro-logo.png';

export const logoAsset: string = logoUrl;
export const logoAlt = 'Rovedi Logo';
