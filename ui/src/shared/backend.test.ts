// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { apiPath, apiSocketUrl, apiUrl, detailText } from './backend';

describe('backend addresses', () => {
  it.each([
    [['notifications', 42, 'read'], '/notifications/42/read'],
    [['notifications', '../auth/logout', 'read'], '/notifications/..%2Fauth%2Flogout/read'],
    [['leave', 'a?b#c d'], '/leave/a%3Fb%23c%20d'],
  ])('apiPath %o', (segments, path) => {
    expect(apiPath(...segments)).toBe(path);
  });

  it.each([
    ['/notifications', { limit: 50 }, 'http://b:8000/notifications?limit=50'],
    ['/x', { q: 'a&b=c', none: undefined, empty: null, flag: false }, 'http://b:8000/x?q=a%26b%3Dc&flag=false'],
    ['/x', {}, 'http://b:8000/x'],
    ['/x', new URLSearchParams([['d', '2026-07-12']]), 'http://b:8000/x?d=2026-07-12'],
  ])('apiUrl %s %o', (path, query, url) => {
    expect(apiUrl(path, query, 'http://b:8000')).toBe(url);
  });

  it.each([
    ['http://localhost:8000', 'ws://localhost:8000/notifications/ws?ticket=a%2Bb%2F%3D'],
    ['https://api.example.test', 'wss://api.example.test/notifications/ws?ticket=a%2Bb%2F%3D'],
    ['https://api.example.test/', 'wss://api.example.test/notifications/ws?ticket=a%2Bb%2F%3D'],
  ])('apiSocketUrl for %s', (base, url) => {
    expect(apiSocketUrl('/notifications/ws', { ticket: 'a+b/=' }, base)).toBe(url);
  });

  it.each([
    ['Invalid credentials', 'Invalid credentials'],
    [[{ msg: 'field required' }, { msg: 'too short' }], 'field required; too short'],
    [{ error: 'x' }, ''],
    [undefined, ''],
  ])('detailText %o', (detail, text) => {
    expect(detailText(detail)).toBe(text);
  });
});
