import { beforeEach, describe, expect, it } from 'vitest';
import { getInstallationId } from './installation';

const uuidV4 = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

describe('getInstallationId', () => {
  beforeEach(() => localStorage.clear());

  it('creates a version-4 id once and keeps it', () => {
    const first = getInstallationId();
    expect(first).toMatch(uuidV4);
    expect(localStorage.getItem('installation_id')).toBe(first);
    expect(getInstallationId()).toBe(first);
  });

  it('keeps a separate id per key', () => {
    const employee = getInstallationId();
    const hr = getInstallationId('hr_installation_id');
    expect(hr).toMatch(uuidV4);
    expect(hr).not.toBe(employee);
    expect(getInstallationId('hr_installation_id')).toBe(hr);
  });

  it('returns an id already stored', () => {
    localStorage.setItem('installation_id', 'existing-id');
    expect(getInstallationId()).toBe('existing-id');
  });
});
