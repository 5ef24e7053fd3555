// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { readNotificationList, readSocketMessage, reconnectDelay, withPushed, type Notification } from './notification-model';

const item = (id: string | number, extra: Partial<Notification> = {}): Notification => ({
  id,
  title: `t${id}`,
  message: '',
  category: '',
  severity: 'info',
  is_read: false,
  read_at: null,
  created_at: '',
  action_url: null,
  ...extra,
});

describe('reconnectDelay', () => {
  it('doubles from 1 s and stays at 30 s', () => {
    expect([0, 1, 2, 3, 4, 5, 6, 20].map(reconnectDelay)).toEqual([1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000]);
  });
});

describe('pushed notifications', () => {
  it('move a listed one with the same id to the front without a duplicate', () => {
    const list = [item(1), item(2), item(3)];
    expect(withPushed(list, item(2, { title: 'new' })).map((n) => [n.id, n.title])).toEqual([
      [2, 'new'],
      [1, 't1'],
      [3, 't3'],
    ]);
    expect(withPushed([item('7')], item(7)).length).toBe(1);
  });

  it('keep at most 50', () => {
    let list: Notification[] = [];
    for (let i = 1; i <= 51; i += 1) list = withPushed(list, item(i));
    expect(list.length).toBe(50);
    expect(list[0].id).toBe(51);
    expect(list[49].id).toBe(2);
  });
});

describe('backend replies', () => {
  it.each([
    [null, 0],
    ['items', 0],
    [[{ id: 1 }, { title: 'no id' }, 'text', { id: 'a', is_read: 'yes', action_url: '' }], 2],
  ])('list %j keeps %i items', (items, count) => {
    const list = readNotificationList(items);
    expect(list.length).toBe(count);
    for (const n of list) {
      expect(n.is_read).toBe(false);
      expect(n.action_url).toBeNull();
    }
  });

  it.each([
    ['{"event":"notification","notification":{"id":5,"title":"Hi"}}', 'notification'],
    ['{"event":"notification","notification":"x"}', 'ignored'],
    ['{"event":"unread_count","unread_count":4}', 'unread_count'],
    ['{"event":"other"}', 'ignored'],
    ['pong', 'ignored'],
    ['[1,2]', 'ignored'],
  ])('socket message %s is %s', (data, kind) => {
    expect(readSocketMessage(data).kind).toBe(kind);
  });

  it('an unread count message without a number counts as 0', () => {
    expect(readSocketMessage('{"event":"unread_count"}')).toEqual({ kind: 'unread_count', count: 0 });
  });
});
