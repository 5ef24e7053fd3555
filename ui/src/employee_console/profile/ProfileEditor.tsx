// The "Edit Profile" overlay: a new profile picture (the name, e-mail and joining date are shown
// only) and the password change.
import { useRef, useState } from 'react';
import { detailText } from '../../shared/backend';
import { formatLongDate } from '../../shared/time';
import { consoleApi } from '../kit/console-api';
import { failureText, isRecord } from '../kit/console-deps';
import { avatarInitial, parseDateKey } from '../kit/console-format';
import { Overlay } from '../kit/Overlay';
import type { ProfileForm, UserProfile } from '../kit/profile';
import { PasswordChange } from './PasswordChange';

export const maxPictureBytes = 2 * 1024 * 1024;

// The picked file's problem, or null when it can be used.
export function pictureProblem(file: { type: string; size: number }): string | null {
  if (!file.type.startsWith('image/')) return 'Please select an image file';
  if (file.size > maxPictureBytes) return 'Image size must be less than 2MB';
  return null;
}

// The multipart form of a save. The joining date sent is the one the backend gave, never the
// form's stand-in of today for a profile without one, so a save cannot invent a joining date.
export function profileFormData(form: ProfileForm, profile: UserProfile | null, picture: File | null): FormData {
  const data = new FormData();
  data.append('full_name', form.full_name);
  data.append('email', form.email);
  const joining = profile?.joining_date ?? '';
  if (joining) data.append('joining_date', joining);
  if (picture) data.append('profile_image', picture, picture.name);
  return data;
}

async function readObject(response: Response): Promise<Record<string, unknown>> {
  try {
    const value: unknown = JSON.parse(await response.text());
    return isRecord(value) ? value : {};
  } catch {
    return {};
  }
}

export interface ProfileEditorProps {
  token: string;
  profile: UserProfile | null;
  form: ProfileForm;
  avatarUrl: string | null;
  onSaved: (profile: UserProfile) => void;
  onClose: () => void;
}

export function ProfileEditor({ token, profile, form, avatarUrl, onSaved, onClose }: ProfileEditorProps) {
  const chooser = useRef<HTMLInputElement>(null);
  const [picture, setPicture] = useState<File | null>(null);
  const [preview, setPreview] = useState<string | null>(avatarUrl);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [success, setSuccess] = useState<string | null>(null);

  const close = () => {
    if (saving) return;
    if (chooser.current) chooser.current.value = '';
    onClose();
  };

  const pick = (file: File | undefined) => {
    if (!file) return;
    const problem = pictureProblem(file);
    if (problem) {
      setError(problem);
      return;
    }
    setPicture(file);
    setError(null);
    const reader = new FileReader();
    reader.onload = () => setPreview(typeof reader.result === 'string' ? reader.result : null);
    reader.readAsDataURL(file);
  };

  const save = async () => {
    if (!form.full_name.trim()) {
      setError('Full name is required');
      return;
    }
    setSaving(true);
    setError(null);
    setSuccess(null);
    try {
      const response = await consoleApi.updateProfile(token, profileFormData(form, profile, picture));
      const reply = await readObject(response);
      if (!response.ok) {
        setError(detailText(reply.detail) || `Failed to update profile (${response.status})`);
        return;
      }
      onSaved(reply as UserProfile);
      setPicture(null);
      if (chooser.current) chooser.current.value = '';
      setSuccess('Profile updated successfully!');
      setTimeout(onClose, 1500);
    } catch (failure) {
      setError(failureText(failure) || 'Could not update profile');
    } finally {
      setSaving(false);
    }
  };

  const joining = parseDateKey(form.joining_date) ?? new Date();
  const initial = avatarInitial(profile?.full_name);
  return (
    <Overlay
      title="Edit Profile"
      labelledBy="ec-profile-title"
      onClose={close}
      footer={
        <>
          <button type="button" className="ec-ghost" disabled={saving} onClick={close}>
            Cancel
          </button>
          <button type="button" className="ec-primary" disabled={saving} onClick={() => void save()}>
            {saving ? 'Saving...' : 'Save Changes'}
          </button>
        </>
      }
    >
      {success && <div className="ec-success">✓ {success}</div>}
      {error && (
        <div className="ec-error" role="alert">
          {error}
        </div>
      )}
      <div style={{ display: 'flex', flexDirection: 'column', alignItems: 'center', gap: 6 }}>
        <div style={{ position: 'relative' }}>
          <span className="ec-avatar" style={{ width: 96, height: 96, fontSize: 36, cursor: 'default' }}>
            {preview ? <img src={preview} alt="Profile preview" onError={() => setPreview(null)} /> : initial}
          </span>
          <button
            type="button"
            className="ec-round ec-primary"
            style={{ position: 'absolute', right: -4, bottom: -4, width: 34, height: 34, padding: 0 }}
            aria-label="Choose profile picture"
            disabled={saving}
            onClick={() => chooser.current?.click()}
          >
            📷
          </button>
          <input
            ref={chooser}
            type="file"
            accept="image/*"
            aria-label="Profile picture file"
            className="ec-hidden"
            onChange={(e) => pick(e.target.files?.[0])}
          />
        </div>
        <span className="ec-small ec-muted">Click to upload (max 2MB)</span>
      </div>
      <label className="ec-field">
        Full Name
        <input value={form.full_name} readOnly />
      </label>
      <label className="ec-field">
        Email
        <input value={form.email} disabled />
        <span className="ec-small ec-muted">Email cannot be changed</span>
      </label>
      <label className="ec-field">
        Joining Date
        <input value={formatLongDate(joining)} disabled />
      </label>
      <PasswordChange token={token} />
    </Overlay>
  );
}
