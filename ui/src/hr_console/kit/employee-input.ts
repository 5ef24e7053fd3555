// Input shaping and checks of the employee forms.

export function phoneDigits(text: string): string {
  return text.replace(/\D/g, '').slice(0, 10);
}

export function isValidPhone(text: string): boolean {
  return text === '' || /^\d{10}$/.test(text);
}

// The typed digits in order, followed by a final V or X when the kept text ends with one.
export function nicCharacters(text: string): string {
  const kept = text.replace(/[^0-9VvXx]/g, '');
  const digits = kept.replace(/\D/g, '');
  const last = kept.slice(-1);
  const letter = /[VvXx]/.test(last) ? last : '';
  return (digits + letter).slice(0, 12);
}

export function isValidNic(text: string): boolean {
  return text === '' || /^\d{9}[VvXx]$/.test(text) || /^\d{12}$/.test(text);
}

// One or more characters other than blanks and "@", "@", the same, ".", the same.
export function isValidEmail(text: string): boolean {
  return /^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(text);
}
