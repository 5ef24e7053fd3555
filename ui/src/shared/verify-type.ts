// Labels of the attendance terminals' verification types.

export const verifyTypeLabels: Readonly<Record<string, string>> = {
  '1': 'Fingerprint',
  '2': 'Face',
  '3': 'Password',
  '4': 'Card',
  '15': 'Face',
  '20': 'Fingerprint or Face',
  '21': 'Fingerprint',
  '25': 'Palm',
  manual: 'Manual By HR',
};

export type VerifyTypeVariant = 'standard' | 'biometric';

// The label of a verify type, or the raw value as text. The standard form (employee and HR
// screens) shows "—" for any falsy value; the biometric module's form only for an absent or
// empty one, so a type 0 shows as "0" there.
export function verifyTypeLabel(
  value: string | number | boolean | null | undefined,
  variant: VerifyTypeVariant = 'standard',
): string {
  const missing = variant === 'standard' ? !value : value === null || value === undefined || value === '';
  if (missing) return '—';
  const text = String(value);
  return Object.hasOwn(verifyTypeLabels, text) ? verifyTypeLabels[text] : text;
}
