// The avatar button of the header and its menu: name and e-mail, "Settings" and "Logout".
import { useEffect, useRef, useState } from 'react';
import { avatarInitial } from '../kit/console-format';

export interface ProfileButtonProps {
  fullName: string;
  email: string;
  avatarUrl: string | null;
  onAvatarFailed: () => void;
  onSettings: () => void;
  onLogout: () => void;
}

export function ProfileButton(props: ProfileButtonProps) {
  const [open, setOpen] = useState(false);
  const root = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!open) return;
    const onPress = (event: MouseEvent) => {
      if (root.current && !root.current.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener('mousedown', onPress);
    return () => document.removeEventListener('mousedown', onPress);
  }, [open]);
  const initial = avatarInitial(props.fullName);

  return (
    <div className="ec-profile" ref={root}>
      <button
        type="button"
        className="ec-avatar"
        aria-label="Profile menu"
        aria-expanded={open}
        onClick={() => setOpen((value) => !value)}
      >
        {props.avatarUrl ? (
          <img src={props.avatarUrl} alt="Profile" onError={props.onAvatarFailed} />
        ) : (
          initial
        )}
      </button>
      {open && (
        <div className="ec-menu" role="menu">
          <div className="ec-menu-head">
            <strong>{props.fullName || 'Employee'}</strong>
            <div className="ec-muted ec-small">{props.email}</div>
          </div>
          <button
            type="button"
            role="menuitem"
            onClick={() => {
              setOpen(false);
              props.onSettings();
            }}
          >
            Settings
          </button>
          <button
            type="button"
            role="menuitem"
            onClick={() => {
              setOpen(false);
              props.onLogout();
            }}
          >
            Logout
          </button>
        </div>
      )}
    </div>
  );
}
