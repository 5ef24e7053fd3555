// The installation id: a random id made once per key and kept in the web view's local storage.

export function getInstallationId(storageKey = 'installation_id'): string {
  const stored = window.localStorage.getItem(storageKey);
  if (stored) return stored;
  const id = crypto.randomUUID().toLowerCase();
  window.localStorage.setItem(storageKey, id);
  return id;
}
